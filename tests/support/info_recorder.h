// Records what the program shows through ShowInfo while it lives.
#pragma once

#include <string>
#include <vector>

#include "platform/core/info.h"

class InfoRecorder {
 public:
  InfoRecorder();
  ~InfoRecorder();
  InfoRecorder(const InfoRecorder&) = delete;
  InfoRecorder& operator=(const InfoRecorder&) = delete;

  struct Message {
    std::string text1, text2;
  };
  const std::vector<Message>& messages() const { return messages_; }
  void clear() { messages_.clear(); }

 private:
  std::vector<Message> messages_;
  InfoSink previous_;
};
