// The cache of compiled eval texts: the most recent that can go, and those that stay.
#include "script/core/eval_cache.h"

namespace kestrin::script {

std::shared_ptr<EvalUnit> EvalCache::Find(const std::string& text) {
  auto it = entries_.find(text);
  if (it == entries_.end()) return nullptr;
  // Splicing moves the text to the front without invalidating the entry's stored iterator; a unit
  // without a table has no place in recent_, so it is only returned.
  if (it->second.unit->table) recent_.splice(recent_.begin(), recent_, it->second.recent);
  return it->second.unit;
}

void EvalCache::Keep(std::string text, std::shared_ptr<EvalUnit> unit) {
  const bool transient = unit->table != nullptr;
  auto [it, added] = entries_.try_emplace(std::move(text), Entry{std::move(unit), {}});
  // A text already kept keeps its first unit, and a unit without a table never enters recent_.
  if (!added || !transient) return;
  // recent_ holds the address of the map's own key, which stays put for the node's life; the 129th
  // transient text evicts the oldest from both containers.
  recent_.push_front(&it->first);
  it->second.recent = recent_.begin();
  if (recent_.size() <= kEvalTextsKept) return;
  entries_.erase(entries_.find(*recent_.back()));
  recent_.pop_back();
}

void EvalCache::ForgetTransient() {
  for (const std::string* text : recent_) entries_.erase(entries_.find(*text));
  recent_.clear();
}

void EvalCache::Clear() {
  recent_.clear();
  entries_.clear();
}

}  // namespace kestrin::script
