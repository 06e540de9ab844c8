/*
 * Answers an encoder box's serial exchanges from shaft counts held in memory. Feed gathers bytes
 * in pending_, takes finished commands off its front and returns their joined replies; an
 * unfinished command waits there for the next call. Drive 4 has a binary exchange of its own,
 * while the other drives share a text one whose position reply comes from TextReply.
 */
#include "tools/mountsim/encoder_box.h"

#include <cstdio>
#include <cstdlib>

namespace mountsim {

std::string EncoderBox::TextReply() const {
  char text[32];
  // The remainder keeps each number to a sign and five digits: 123456 is sent as +23456.
  std::snprintf(text, sizeof text, "%+06d\t%+06d", static_cast<int>(az_ % 100000), static_cast<int>(alt_ % 100000));
  return text + tail_;
}

std::string EncoderBox::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::string out;
  for (;;) {
    if (pending_.empty()) return out;
    const char c = pending_[0];
    if (drive_ == 4) {
      if (c == 'z') {
        if (pending_.size() < 5) return out;
        const auto byte = [&](size_t i) { return static_cast<uint8_t>(pending_[i]); };
        // Low byte first, altitude before azimuth: the bytes 0x00 0x20 give 0x2000, or 8192 steps.
        altSteps_ = byte(1) | (byte(2) << 8);
        azSteps_ = byte(3) | (byte(4) << 8);
        pending_.erase(0, 5);
        out += 'R';
        continue;
      }
      pending_.erase(0, 1);
      if (c == 'A') acked_ = true;
      if (c == 'a') out += 'Y';
      if (c == 'y') {
        az_ += drift_, alt_ += drift_;
        const uint16_t alt = static_cast<uint16_t>(alt_), az = static_cast<uint16_t>(az_);
        out += static_cast<char>(alt & 0xFF);
        out += static_cast<char>(alt >> 8);
        out += static_cast<char>(az & 0xFF);
        out += static_cast<char>(az >> 8);
      }
      continue;
    }
    if (c == 'Z' || c == 'I') {
      // The initialisation runs to its line end.
      const size_t end = pending_.find_first_of(c == 'I' ? "\r" : "\n");
      if (end == std::string::npos) return out;
      const std::string line = pending_.substr(1, end - 1);
      pending_.erase(0, end + 1);
      long a = 0, b = 0;
      const char* p = line.c_str();
      char* next = nullptr;
      a = std::strtol(p, &next, 10);
      // strtol left next behind the first number, so the second is read from there; a number that
      // is absent counts as 0.
      b = std::strtol(next, nullptr, 10);
      azSteps_ = static_cast<int32_t>(a);
      altSteps_ = static_cast<int32_t>(b);
      if (c == 'Z') out += "R";
      continue;
    }
    pending_.erase(0, 1);
    if (c == 'Q') {
      az_ += drift_, alt_ += drift_;
      if (drive_ == 16) out += '\x01';
      out += TextReply();
    }
  }
}

}  // namespace mountsim
