// A test fixture that holds one translation whose TRANSLATE file is served
// from memory and whose output files and status texts are collected in
// strings.
#ifndef TRAVO_TESTS_STREAM_FIXTURE_H_
#define TRAVO_TESTS_STREAM_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "stream/fatal_stop.h"
#include "translation/options.h"
#include "translation/status_sink.h"
#include "translation/translation.h"

namespace travo::test {

// Keeps every status text it is shown, one a line.
class RecordedStatus final : public StatusSink {
 public:
  void show_status(std::string_view text) override {
    texts.append(text.substr(0, text.find('\n')));
    texts += '\n';
  }
  std::string texts;
};

class StreamTest : public ::testing::Test {
 protected:
  // A fresh translation with default options; may be called again within a
  // test to start over.
  void SetUp() override {
    options = Options();
    create_.clear();
    noncompatible_.clear();
    status_ = RecordedStatus();
    start_translation();
  }

  // Makes a new translation that sees `options` as they are now, with both
  // files open in memory.
  void start_translation() {
    t_ = std::make_unique<Translation>(options, status_);
    t_->create_file.open_memory(&create_);
    t_->noncompatible_file.open_memory(&noncompatible_);
  }

  Translation& t() { return *t_; }

  // Serves `data` as the TRANSLATE file and detects its form.
  void load(std::string data) {
    start_translation();
    t().reader.translate_file.open_memory(std::move(data));
    t().reader.detect_binary_input(t().code_line);
  }

  // Everything written so far, with line ends as stored (CR LF).
  const std::string& create_text() {
    t().create_file.close_quietly();
    return create_;
  }
  const std::string& noncompatible_text() {
    t().noncompatible_file.close_quietly();
    return noncompatible_;
  }
  const std::string& status_texts() const { return status_.texts; }

  // Runs `step` and returns the message of the fatal stop it raised, or ""
  // when it returned normally. The stop is kept in last_stop().
  template <typename Step>
  std::string fatal_message(Step step) {
    try {
      step();
    } catch (const FatalStop& stop) {
      last_stop_ = stop;
      return stop.message;
    }
    return "";
  }
  const FatalStop& last_stop() const { return last_stop_; }

  Options options;

 private:
  std::string create_;
  std::string noncompatible_;
  RecordedStatus status_;
  std::unique_ptr<Translation> t_;
  FatalStop last_stop_{StopKind::kBeforeOutput, "", ""};
};

}  // namespace travo::test

#endif  // TRAVO_TESTS_STREAM_FIXTURE_H_
