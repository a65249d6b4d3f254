// Name tables: the hash, the observable key order, case folding and item freeing; the
// sort algorithms of value lists.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "script/core/errors.h"
#include "script/core/hash_table.h"
#include "script/core/object.h"
#include "script/core/value_list.h"

namespace kestrin::script {
namespace {

// The hash rotates the running value left by 2 bits and XORs in the next byte, so an empty key
// hashes to 0.
TEST(HashTable, KeyHashOfKnownKeys) {
  EXPECT_EQ(KeyHash(""), 0u);
  EXPECT_EQ(KeyHash("a"), 97u);
  // 97 rotated left by 2 is 388; 388 XOR 98 gives 486.
  EXPECT_EQ(KeyHash("ab"), 486u);
  // Rotation, not shift: 16 rotations by 2 bring the first byte back to bit 0.
  EXPECT_EQ(KeyHash(std::string("\x01") + std::string(16, '\0')), 1u);
  // Bytes are unsigned.
  EXPECT_EQ(KeyHash("\x82\xA0"), ((0x82u << 2) ^ 0xA0u));
}

// This fixes the bucket of each base method name in a 23-bucket table, and that bucket decides
// where each name is listed.
TEST(HashTable, BaseMethodNamesFallInTheirBuckets) {
  const std::pair<const char*, uint32_t> rows[] = {
      {"getEvents", 6}, {"getProperties", 6}, {"hasOwnProperty", 7}, {"getKeys", 9}, {"hasKey", 9},
      {"valueOf", 14}, {"removeKey", 15}, {"toString", 16}, {"getMethods", 21}};
  for (auto [name, bucket] : rows) EXPECT_EQ(KeyHash(name) % 23, bucket) << name;
}

// Keys walks buckets in ascending order and sorts names within a bucket: "1" is 49 and "ab" is
// 486, and both leave 3 modulo 23, so they share bucket 3 with "1" first.
TEST(HashTable, KeysListBucketByBucketThenInNameOrder) {
  TIntegerHashTable t(23, false);
  for (const char* k : {"b", "a", "B", "A", "ab", "Ab", "_x", "1", "z"}) t.SetValue(k, 1);
  // Buckets: "1" 3, "ab" 3, "a" 5, "b" 6, "_x" 7, "z" 7, "Ab" 13, "A" 19, "B" 20.
  EXPECT_EQ(t.Keys(), (std::vector<std::string>{"1", "ab", "a", "b", "_x", "z", "Ab", "A", "B"}));
  // KeyText joins the keys with CR LF and adds no separator after the last key.
  EXPECT_EQ(t.KeyText(), "1\r\nab\r\na\r\nb\r\n_x\r\nz\r\nAb\r\nA\r\nB");
}

// With one bucket, the listing shows the name order alone: "_" before digits before letters,
// letters compared without case first, lowercase before uppercase on a tie, and "A" before "ab"
// because "a" sorts before "ab".
TEST(HashTable, OneBucketShowsTheNameOrder) {
  TIntegerHashTable t(1, false);
  for (const char* k : {"B", "a", "A", "b", "_", "1", "ab", "Ab"}) t.SetValue(k, 1);
  EXPECT_EQ(t.Keys(), (std::vector<std::string>{"_", "1", "a", "A", "ab", "Ab", "b", "B"}));
}

// With ignore case, look-ups match in any case, and setting a key that differs only in case
// replaces the item, frees the old one and keeps the newer spelling.
TEST(HashTable, IgnoreCaseFindsAnyCaseAndKeepsTheNewestKey) {
  TIntegerHashTable t(23, true);
  int freed = 0;
  t.on_free_item = [&](TIntegerHashTable::Item&) { ++freed; };
  t.SetValue("Abc", 1);
  EXPECT_EQ(t.GetValue("ABC"), 1);
  EXPECT_EQ(t.GetValue("abc"), 1);
  t.SetValue("ABC", 2);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(t.Keys(), std::vector<std::string>{"ABC"});
  EXPECT_EQ(t.GetValue("abc"), 2);
}

TEST(HashTable, IgnoreCaseLeavesTrailBytesAlone) {
  // 0x83 0x41 and 0x83 0x61 are different two-byte characters, not a case pair.
  TIntegerHashTable t(1, true);
  t.SetValue("\x83\x41", 1);
  EXPECT_FALSE(t.HasKey("\x83\x61"));
  // LocaleLower folds only single-byte letters; the 0x41 after lead byte 0x83 is a trail byte and
  // stays as it is.
  EXPECT_EQ(LocaleLower("A\x83\x41Z"), "a\x83\x41z");
}

// Remove reports whether the key was there, and it frees the item through on_free_item; while
// raise_error is false, a missing key reads as an empty string.
TEST(HashTable, RemoveClearAndMissingKeys) {
  TStringHashTable t(13, false);
  int freed = 0;
  t.on_free_item = [&](TStringHashTable::Item&) { ++freed; };
  t.SetValue("x", "1");
  t.SetValue("y", "2");
  t.SetValue("z", "3");
  EXPECT_TRUE(t.Remove("x"));
  EXPECT_FALSE(t.Remove("x"));
  EXPECT_EQ(t.GetValue("x"), "");
  t.Clear();
  // One free comes from removing "x" and two come from Clear.
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(t.KeyText(), "");
  // Once raise_error is set, a missing key throws EHashTableError instead of returning an empty
  // value.
  t.raise_error = true;
  try {
    t.GetValue("x");
    FAIL();
  } catch (const EHashTableError& e) {
    EXPECT_STREQ(e.what(), "dont has key");
  }
}

// An owning object table deletes a value when it is replaced, when it is removed and when the
// table is destroyed.
TEST(HashTable, ObjectTableFreesWhatItOwns) {
  struct Tracked {
    explicit Tracked(int* n) : count(n) {}
    ~Tracked() { ++*count; }
    int* count;
  };
  int freed = 0;
  {
    TObjectHashTable<Tracked> t(101, false);
    t.SetValue("a", new Tracked(&freed));
    t.SetValue("a", new Tracked(&freed));  // replacement frees the old one
    t.SetValue("b", new Tracked(&freed));
    t.SetValue("c", new Tracked(&freed));
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(t.Remove("b"));
    EXPECT_EQ(freed, 2);
  }
  // Destroying the table deletes the values still held under "a" and "c".
  EXPECT_EQ(freed, 4);  // destruction frees the rest
  Tracked kept(&freed);
  {
    TObjectHashTable<Tracked> t(3, false);
    // With owns_objects off, the table deletes nothing, so the object on the stack is never freed
    // by the table.
    t.owns_objects = false;
    t.SetValue("x", &kept);
  }
  EXPECT_EQ(freed, 4);
}

std::vector<std::string> TextsOf(const TJValueList& l) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < l.GetCount(); ++i) out.push_back(ValueToStdString(l.GetValue(i)));
  return out;
}

// Only the first character is compared, so items with the same letter tie, and the order of the
// output shows whether ties keep their input order.
int ByFirstChar(const Value& a, const Value& b) {
  return static_cast<int>(ValueToStdString(a)[0]) - static_cast<int>(ValueToStdString(b)[0]);
}

TEST(ListSort, MergeAndInsertionSortsAreStable) {
  for (uint8_t type : {0, 2}) {
    TJValueList l{Value::String("b1"), Value::String("a1"), Value::String("b2"), Value::String("a2"),
                  Value::String("c1"), Value::String("a3")};
    // Types 0 and 2 keep ties in input order, so a1, a2 and a3 come out as they went in.
    l.Sort(ByFirstChar, type);
    EXPECT_EQ(TextsOf(l), (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2", "c1"})) << int(type);
  }
}

// With data already in order, each merge compares left items against the first right item until
// the left side runs out; [0,2] splits at 1, giving the calls {0,1}, then {0,2} and {1,2}.
TEST(ListSort, MergeSortSplitsAtHalfOfEachBound) {
  TJValueList l;
  for (int i = 0; i < 6; ++i) l.AddInteger(i);
  std::vector<std::pair<int, int>> calls;
  l.Sort([&](const Value& a, const Value& b) {
    calls.emplace_back(a.integer(), b.integer());
    return a.integer() - b.integer();
  }, 0);
  // [0,5] splits at 0/2 + 5/2 = 2, and [3,5] at 3/2 + 5/2 = 3.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}, {4, 5}, {3, 4}, {0, 3}, {1, 3}, {2, 3}}));
}

TEST(ListSort, QuicksortWithAnInconsistentComparisonKeepsEveryItem) {
  std::mt19937 rng(7);
  for (uint8_t type : {1, 0, 2}) {
    TJValueList l;
    for (int i = 0; i < 200; ++i) l.AddInteger(i);
    // The comparison returns -1, 0 or 1 at random, so no order is consistent; each sort type must
    // still return a permutation of the 200 values.
    l.Sort([&](const Value&, const Value&) { return static_cast<int>(rng() % 3) - 1; }, type);
    std::vector<bool> seen(200, false);
    for (int32_t i = 0; i < l.GetCount(); ++i) seen[static_cast<size_t>(l.GetValue(i).integer())] = true;
    EXPECT_EQ(l.GetCount(), 200);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 200);
  }
}

// A comparison that throws on its second call leaves the list in its order from before the sort.
TEST(ListSort, AFailedOrMeddlingComparisonLeavesNoDuplicates) {
  TJValueList l{Value::Integer(3), Value::Integer(1), Value::Integer(2)};
  int calls = 0;
  EXPECT_THROW(l.Sort([&](const Value& a, const Value& b) {
    if (++calls == 2) throw EJThrow("EThrow", "");
    return a.integer() - b.integer();
  }), EJThrow);
  EXPECT_EQ(TextsOf(l), (std::vector<std::string>{"3", "1", "2"}));
  // The comparison clears the list during the sort, yet the sorted items still come back, so what
  // the sort writes at the end replaces what the comparison did.
  l.Sort([&](const Value& a, const Value& b) {
    l.Clear();
    return a.integer() - b.integer();
  });
  EXPECT_EQ(TextsOf(l), (std::vector<std::string>{"1", "2", "3"}));
}

// Out-of-range indexes raise script errors under EIndexError; Insert accepts an index equal to the
// count.
TEST(ValueList, IndexErrorsAreScriptErrors) {
  TJValueList l{Value::Integer(1)};
  try {
    l.GetValue(1);
    FAIL();
  } catch (const EJThrow& e) {
    EXPECT_EQ(e.error_name, "EIndexError");
    EXPECT_EQ(e.Message(), "List index out of bounds (1)");
  }
  EXPECT_THROW(l.Put(-1, Value()), EJThrow);
  EXPECT_THROW(l.Delete(5), EJThrow);
  EXPECT_THROW(l.Insert(3, Value()), EJThrow);
  EXPECT_THROW(l.SetCount(kMaxListCount + 1), EJThrow);
  l.Insert(1, Value::Integer(2));
  // Growing the list fills the new slots with undefined values.
  l.SetCount(4);
  EXPECT_EQ(TextsOf(l), (std::vector<std::string>{"1", "2", "undefined", "undefined"}));
}

// Random edits of a list whose length crosses the few slots kept in place, against a plain
// vector of the same texts: every item keeps its place, and copies and assignments stay apart.
TEST(ValueList, EditsAcrossTheInPlaceSlotsMatchAPlainVector) {
  std::mt19937 rng(11);
  TJValueList l;
  std::vector<std::string> model;
  for (int step = 0; step < 4000; ++step) {
    const auto count = static_cast<int32_t>(model.size());
    const std::string text = "t" + std::to_string(step);
    switch (rng() % 6) {
      case 0:
      case 1:
        l.AddString(StrRef(text));
        model.push_back(text);
        break;
      case 2: {
        // The position ranges from 0 to count inclusive, so Insert also appends.
        const auto at = static_cast<int32_t>(rng() % static_cast<uint32_t>(count + 1));
        l.Insert(at, Value::String(StrRef(text)));
        model.insert(model.begin() + at, text);
        break;
      }
      case 3:
        if (count == 0) break;
        {
          const auto at = static_cast<int32_t>(rng() % static_cast<uint32_t>(count));
          l.Delete(at);
          model.erase(model.begin() + at);
        }
        break;
      case 4: {
        // Counts from 0 to 11 shrink and grow the list across the slots kept in place.
        const auto n = static_cast<int32_t>(rng() % 12);
        l.SetCount(n);
        // The model pads with "undefined", the text that new list items show.
        model.resize(static_cast<size_t>(n), "undefined");
        break;
      }
      // The copy gains an item, is assigned over a list that held a value, and is then cleared;
      // the assigned list must still hold l's items plus "extra".
      default: {
        TJValueList copy(l);
        copy.AddString(StrRef("extra"));
        TJValueList assigned;
        assigned.AddInteger(7);
        assigned = copy;
        copy.Clear();
        std::vector<std::string> expected = model;
        expected.push_back("extra");
        ASSERT_EQ(TextsOf(assigned), expected) << step;
      }
    }
    ASSERT_EQ(TextsOf(l), model) << step;
  }
}

}  // namespace
}  // namespace kestrin::script

namespace kestrin::script {
namespace {

// Comparisons only promise a sign, so both results are reduced to -1, 0 or 1.
int Sign(int v) { return (v > 0) - (v < 0); }

// The sort key orders as LocaleCompare does, over names that differ in every way the order
// knows: symbols, digits, letters, case only, length, NUL bytes, two-byte characters whose
// trail byte looks like a capital ("\x83\x41" is "ア") or like a lead byte.
TEST(HashTable, SortKeysOrderAsLocaleCompare) {
  const std::string names[] = {"", "a", "A", "b", "B", "ab", "aB", "Ab", "abc", "a b", "a-b", "a1", "1a", "10",
                               "9", "_x", std::string("a\0b", 3), std::string("a\0", 2), "\x83\x41", "\x83\x61",
                               "\x83\x41x", "\x83\x41X", "\x81\x81", "\x81\x81\x41", "z\x83\x41", "Z\x83\x41",
                               "\xE0\x40", "\xFF", "~"};
  // Every ordered pair is checked, including each name with itself, so equal names must also give
  // equal keys.
  for (const std::string& a : names)
    for (const std::string& b : names) {
      std::string ka, kb;
      // Each key is appended to an empty string, so comparing keys byte by byte must agree with
      // LocaleCompare, letting sorted keys take its place.
      AppendLocaleSortKey(a, ka);
      AppendLocaleSortKey(b, kb);
      EXPECT_EQ(Sign(ka.compare(kb)), Sign(LocaleCompare(a, b))) << "'" << a << "' '" << b << "'";
    }
}

}  // namespace
}  // namespace kestrin::script
