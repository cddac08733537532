// A test fixture that serves a TRANSLATE file from memory and collects both
// output files and the console in strings.
#ifndef TRAVO_TESTS_STREAM_FIXTURE_H_
#define TRAVO_TESTS_STREAM_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "run/console.h"
#include "run/fatal_error.h"
#include "translation/options.h"
#include "run/run_driver.h"
#include "stream/group_reader.h"
#include "translation/entity_output.h"

namespace travo::test {

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    options.log_enabled = false;
    console_environment.capture = &console_;
    create_file.open_memory(&create_);
    noncompatible_file.open_memory(&noncompatible_);
  }
  void TearDown() override {
    console_environment.capture = nullptr;
    reset_run_state();
  }

  // Serves `data` as the TRANSLATE file and detects its form.
  void load(std::string data) {
    reader.translate_file.open_memory(std::move(data));
    detect_binary_input();
  }

  // Everything written so far, with line ends as stored (CR LF).
  const std::string& create_text() {
    create_file.close_quietly();
    return create_;
  }
  const std::string& noncompatible_text() {
    noncompatible_file.close_quietly();
    return noncompatible_;
  }
  const std::string& console() const { return console_; }

  // Runs `step` and returns the message of the fatal stop it raised, or ""
  // when it returned normally.
  template <typename Step>
  std::string fatal_message(Step step) {
    std::size_t before = console_.size();
    try {
      step();
    } catch (const FatalStop&) {
      std::string shown = console_.substr(before);
      std::size_t at = shown.find("ERROR - ");
      if (at == std::string::npos) return "(no message)";
      std::size_t end = shown.find('\n', at);
      return shown.substr(at + 8, end - at - 8);
    }
    return "";
  }

 private:
  std::string console_;
  std::string create_;
  std::string noncompatible_;
};

}  // namespace travo::test

#endif  // TRAVO_TESTS_STREAM_FIXTURE_H_
