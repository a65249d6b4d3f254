// Runs script text through a host with the built-ins, the host libraries and the
// automation test objects; collects what the script printed and the errors it reported.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "script/builtins/builtins.h"
#include "script/core/host.h"
#include "script/objects/host_libraries.h"
#include "support/automation_test_objects.h"

namespace kestrin::script::testing {

class ScriptRunner {
public:
  ScriptRunner() : host_(RegisterBuiltins, {ImportHostLibraries}) {
    kestrin::test::RegisterAutomationTestObjects();
    host_.OnStdout = [this](TJScriptHost&, const std::string& s) { Append(s); };
    host_.OnError = [this](TJScriptHost&, int32_t, const std::string& msg) { out_ += "error: " + msg + "\n"; };
  }
  // The output with CR LF as LF; error texts follow "error: ". The run's objects stay
  // alive until the next Run.
  std::string Run(std::string_view source) {
    out_.clear();
    if (host_.Compile(source)) host_.Run();
    return out_;
  }
  // Everything printed and reported since the last Run began.
  const std::string& Output() const { return out_; }
  // A variable of the last run (undefined when there is none).
  Value Global(const char* name) {
    Value v;
    host_.Engine().GetGlobalVariable(name, v);
    return v;
  }
  TJHost& Host() { return host_; }

private:
  void Append(const std::string& s) {
    for (char c : s)
      if (c != '\r') out_ += c;
  }
  TJHost host_;
  std::string out_;
};

// A script and the network method's error it must end with; "" when it must print "ok".
struct ScriptOutcome {
  const char* script;
  const char* error;
};

// Runs `prefix` followed by each case's script, each in a fresh runner, and checks its outcome.
inline void ExpectOutcomes(const std::string& prefix, std::span<const ScriptOutcome> cases) {
  for (const ScriptOutcome& c : cases) {
    ScriptRunner runner;
    const std::string out = runner.Run(prefix + c.script);
    if (*c.error) {
      EXPECT_TRUE(out.starts_with("error: Exception: ESocketError(")) << c.script << out;
      EXPECT_TRUE(out.ends_with(std::string(" => ") + c.error + "\n")) << c.script << out;
    } else {
      EXPECT_EQ(out, "ok\n") << c.script;
    }
  }
}

}  // namespace kestrin::script::testing
