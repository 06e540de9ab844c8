/*
 * Hands pairs of message texts to one replaceable sink, with descriptor paths made readable first.
 */
#include "platform/core/info.h"

#include <string>
#include <utility>

#include "platform/core/diagnostics.h"
#include "platform/core/files.h"

namespace {
// Built on first use, so calls during static initialization work.
InfoSink& Sink() {
  static InfoSink sink;
  return sink;
}
}  // namespace

InfoSink SetInfoSink(InfoSink sink) { return std::exchange(Sink(), std::move(sink)); }

void ShowInfo(std::string_view text1, std::string_view text2) {
  if (Sink()) Sink()(plat::ShownPaths(std::string(text1)), plat::ShownPaths(std::string(text2)));
}

void ShowFileProblem(std::string_view text1, std::string_view text2) {
  // Comes first, so it happens even with no sink installed.
  WriteDiagnostic(text1, text2);
  ShowInfo(text1, text2);
}
