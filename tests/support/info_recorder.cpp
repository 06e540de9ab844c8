/*
 * Swaps in a sink that copies both views into strings, which outlive the call.
 */
#include "tests/support/info_recorder.h"

InfoRecorder::InfoRecorder() {
  previous_ = SetInfoSink([this](std::string_view a, std::string_view b) {
    messages_.push_back({std::string(a), std::string(b)});
  });
}

InfoRecorder::~InfoRecorder() { SetInfoSink(std::move(previous_)); }
