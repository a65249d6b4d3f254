// Script string cells as a text is built in them: small cells from the heap, large ones in an
// address range of their own that grows and shrinks where it stands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/core/script_string.h"

namespace kestrin::script {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

// Fills the cell's text up to `len` with a pattern that shows any byte moved or lost.
void FillTo(Str* s, size_t len) {
  for (size_t i = s->len; i < len; ++i) s->data()[i] = static_cast<char>('a' + i % 23 + i / 4099 % 3);
  s->len = static_cast<uint32_t>(len);
}

bool TextIntact(const Str* s) {
  for (size_t i = 0; i < s->len; ++i)
    if (s->data()[i] != static_cast<char>('a' + i % 23 + i / 4099 % 3)) return false;
  return true;
}

// Each step sets the capacity and the length; the text must survive every move into, within
// and out of a mapping, and a large cell must not move while it stays large.
TEST(ScriptStringCells, TextSurvivesEveryGrowthAndShrink) {
  struct Step {
    size_t cap, len;
    bool stays;  // the cell keeps its address
  };
  const Step steps[] = {
      {64, 64, false},               // heap
      {6 * kMiB, 6 * kMiB, false},   // heap, grown by realloc
      {9 * kMiB, 9 * kMiB, false},   // into a mapping: copied once
      {64 * kMiB, 40 * kMiB, true},  // grows where it stands
      {41 * kMiB, 41 * kMiB, true},  // shrinks where it stands
      {100, 100, false},             // back to the heap
      {20 * kMiB, 20 * kMiB, false},
  };
  Str* s = Str::Allocate(16);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.cap);
    const Str* before = s;
    if (step.cap < s->len) s->len = static_cast<uint32_t>(step.cap);
    s = Str::Reallocate(s, step.cap);
    EXPECT_EQ(s->cap, step.cap);
    if (step.stays) {
      EXPECT_EQ(s, before);
    }
    FillTo(s, step.len);
    EXPECT_TRUE(TextIntact(s));
  }
  // The cell's end is usable up to its capacity, the terminating byte included.
  s->data()[s->cap] = '\0';
  Str::Free(s);
}

// A large cell made at once, and strings built from large texts, hold their bytes.
TEST(ScriptStringCells, LargeStringsHoldTheirBytes) {
  const std::string text(12 * kMiB + 3, 'k');
  StrRef big(text);
  ASSERT_EQ(big.size(), text.size());
  EXPECT_EQ(big.view(), text);
  StrRef copy = big;
  EXPECT_EQ(copy.view(), text);
}

}  // namespace
}  // namespace kestrin::script
