#include "platform/core/info.h"

#include <utility>

namespace {
InfoSink& Sink() {
  static InfoSink sink;
  return sink;
}
}  // namespace

InfoSink SetInfoSink(InfoSink sink) { return std::exchange(Sink(), std::move(sink)); }

void ShowInfo(std::string_view text1, std::string_view text2) {
  if (Sink()) Sink()(text1, text2);
}
