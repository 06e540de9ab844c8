#include "platform/core/info.h"

#include <cstdio>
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

void ShowFileProblem(std::string_view text1, std::string_view text2) {
  std::fprintf(stderr, "orvinelle: %.*s%s%.*s\n", static_cast<int>(text1.size()), text1.data(),
               text2.empty() ? "" : " ", static_cast<int>(text2.size()), text2.data());
  ShowInfo(text1, text2);
}
