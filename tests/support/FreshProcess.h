// Runs the current test once more, alone, in a new process of this test program: for a test of
// what a program is like when it starts (its first window state), which the other tests of the
// program change for good once they ran before it in the same process.
#pragma once
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace testsupport {

// The exit status of the run (0 when the test passed there) and its output in *output.
inline int RunThisTestInANewProcess(std::string* output) {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    *output = "cannot find the test program";
    return -1;
  }
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string command = "'" + std::string(self, size_t(n)) + "' --gtest_filter='" +
                              test->test_suite_name() + "." + test->name() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    *output = "cannot start " + command;
    return -1;
  }
  output->clear();
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, got);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
