// The load, integrate and save run of the traffic tests.
#include "support/control_traffic.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "commands/kestrin_methods.h"
#include "image/image_store.h"
#include "model/state.h"
#include "support/ring_image.h"

namespace kestrin::test {

namespace {

// Arguments given as texts.
class Texts : public MethodArgs {
public:
  // Runs the load, integrate and save steps as a script would: each method is found by name and
  // called with at most one text argument, carried by Texts, whose count is 0 for an empty text
  // and 1 otherwise, with numbers and integers read as 0.
  explicit Texts(std::string v) : v_(std::move(v)) {}
  size_t count() const override { return v_.empty() ? 0 : 1; }
  double number(size_t) const override { return 0; }
  int32_t integer(size_t) const override { return 0; }
  std::string text(size_t) const override { return v_; }

private:
  std::string v_;
};

void call(const std::string& name, const std::string& argument = {}) {
  const KestrinMethod* m = find_kestrin_method(name);
  // ASSERT_NE returns from call only, so a missing method skips its own step while the run goes on
  // with the next.
  ASSERT_NE(m, nullptr) << name;
  call_kestrin_method(*m, Texts(argument));
}

}  // namespace

Controls::Traffic load_integrate_save_traffic(Controls& counted, const std::string& folder) {
  const std::string image = write_ring_raxis(folder + "ring.img");
  const std::string pattern = folder + "ring.sec";
  counted.reset_traffic();
  call("LoadImageFile", image);
  call("AngleIntensity");
  call("SaveNaxFile", pattern);
  // Taken right after the last call and before the checks, so the count covers only the three
  // method calls.
  const Controls::Traffic traffic = counted.traffic();
  EXPECT_EQ(current_image().NoImageFlag, 0);
  EXPECT_FALSE(state().nax_pattern.empty());
  EXPECT_TRUE(file_exists(pattern));
  return traffic;
}

}  // namespace kestrin::test
