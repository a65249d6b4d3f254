// Runs part of a test as a user whom mode bits bind: root, as CI runs the tests, ignores
// them, so a test of permissions would pass whatever the code did.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace kestrin::test {

// The user and group the work runs as (nobody and nogroup on Debian).
inline constexpr uid_t kUnprivilegedId = 65534;

// Runs `work` in a child process that, when this one is root, has given up root for
// kUnprivilegedId (user and group, no other groups), and returns the text `work` returned.
// A child that cannot give up root, throws or dies returns a text beginning "child failed".
std::string run_unprivileged(const std::function<std::string()>& work);

// Makes `path` (a link itself, not what it leads to) the unprivileged user's, when this
// process is root; a process that is not root owns what it made already. False when the
// owner could not be changed.
bool give_to_unprivileged(const std::string& path);

}  // namespace kestrin::test
