// An encoder box's side of the link: the seven boxes' initialisation,
// status and position exchanges, answered as the boxes answer them (BBox-style
// text with its carriage return, Dave Ek's binary reply, Intelliscope's
// leading byte). The shaft counts are set by the caller or turn slowly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mountsim {

class EncoderBox {
 public:
  // drive: the program's drive id of the box (1, 3, 4, 11, 12, 16 or 21).
  explicit EncoderBox(int drive) : drive_(drive) {}

  // The bytes received; the replies they complete.
  std::string Feed(std::string_view bytes);
  // The shafts turn on their own by this many counts per query.
  void SetDrift(int32_t perQuery) { drift_ = perQuery; }
  void SetCounts(int32_t az, int32_t alt) { az_ = az, alt_ = alt; }
  // Tail after a text reply ("\r" by default, "" for a box without one).
  void SetTail(std::string tail) { tail_ = std::move(tail); }
  int32_t az() const { return az_; }
  int32_t alt() const { return alt_; }
  // The resolutions the box was given (0 before an initialisation).
  int32_t azSteps() const { return azSteps_; }
  int32_t altSteps() const { return altSteps_; }
  bool acknowledged() const { return acked_; }

 private:
  std::string TextReply() const;

  int drive_;
  std::string pending_;
  int32_t az_ = 0, alt_ = 0, drift_ = 0;
  int32_t azSteps_ = 0, altSteps_ = 0;
  bool acked_ = false;
  std::string tail_ = "\r";
};

}  // namespace mountsim
