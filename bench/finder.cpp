// The finder at 480 x 640 (192 dpi): its panel for M31 drawn on the form
// (FinderDrawData, under 5 ms), and the picture viewer's drawing of a
// 480-pixel JPEG over the whole screen (under 20 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "catalog/finder_form.h"
#include "catalog/object_pictures.h"
#include "catalog/record_file.h"
#include "catalog/selected_object.h"
#include "platform/core/info.h"
#include "platform/core/options.h"
#include "platform/harness.h"
#include "platform/image.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "shell/draw_target.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "tests/support/program_fixture.h"
#include "tools/messierpics/messier_pictures.h"

namespace {

namespace fs = std::filesystem;

// A form counts as open only when it is the current one and has no repaint pending, so waiting on
// this also waits for its first drawing.
bool FormOpen(uint32_t id) {
  return OpenFormWindow && plat::GetControlId(OpenFormWindow) == static_cast<int>(id) &&
         !plat::GetUpdateRect(OpenFormWindow, nullptr);
}

// The program with the finder open at 480 x 640, M31 found; img/M31.jpg a
// 480 x 360 JPEG.
struct Session {
  std::unique_ptr<plat::Harness> harness;
  fs::path home;
  ~Session() {
    if (!harness) return;
    // The quit command is posted first so that the main loop, run next, finds it and can end. The
    // harness goes only after that loop has returned.
    plat::PostMessage(MainWindow, plat::msg::kCommand, plat::MakeCommandParam(kCmdQuit));
    RunMainLoop();
    harness.reset();
    SetProgramFolder("");
    fs::remove_all(home);
  }
};

// Returns false as soon as one step fails: the JPEG is converted from source.png, so it is tried
// only once the PNG has been saved.
bool MakePicture(const fs::path& img) {
  fs::create_directories(img);
  plat::Surface s(480, 360);
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 480; ++x) s.set(x, y, plat::ToPixel(plat::Rgb(x / 2, y * 255 / 360, (x ^ y) & 255)));
  const std::string png = (img / "source.png").string();
  std::string error;
  return plat::SavePng(s, png, &error) &&
         messierpics::ConvertPngToJpeg(png, (img / "M31.jpg").string(), 480, 85, &error);
}

// Brings the program to the finder with M31 in place. On failure the reason is already in state
// and null comes back, so callers just return.
std::unique_ptr<Session> Open(benchmark::State& state) {
  auto s = std::make_unique<Session>();
  // The process id keeps runs at the same time apart; the removal below clears what an earlier
  // process with the same id may have left.
  s->home = fs::temp_directory_path() / ("orv_bench_finder_" + std::to_string(getpid()));
  fs::remove_all(s->home);
  ResetProgramRecords();
  SetInfoSink([](std::string_view, std::string_view) {});
  if (!MakePicture(s->home / "program" / "img")) {
    state.SkipWithError("the picture could not be made");
    return nullptr;
  }
  plat::HarnessOptions options;
  options.dpi = 192;
  options.width = 480;
  options.height = 640;
  s->harness = std::make_unique<plat::Harness>(options);
  SetStartOptions({s->home.string(), false});
  if (InitInstance(1) != 1 || !s->harness->RunUntil([] { return FormOpen(kFormMainMenu); })) {
    state.SkipWithError("the main menu did not open");
    return nullptr;
  }
  // Set again after start-up, so messages are dropped whatever sink is in place by then.
  SetInfoSink([](std::string_view, std::string_view) {});
  // This is the parent of the img folder that MakePicture filled.
  SetProgramFolder((s->home / "program").string());
  OpenFinder(kFormMainMenu, 40);
  if (!s->harness->RunUntil([] { return FormOpen(kFormFinder); })) {
    state.SkipWithError("the finder did not open");
    return nullptr;
  }
  SetActiveForm(OpenFormWindow);
  // The record is filled by hand, without a search. Ra is in hours (0.7123 h is about 10.7
  // degrees) and Dec in degrees; Number is 30 while the text shown is 31.
  ObjectRecord m31{};
  m31.Catalog = 40;
  m31.Number = 30;
  m31.Type = 6;
  m31.Constellation = 0;
  m31.Ra = 0.7123f;
  m31.Dec = 41.269f;
  m31.Magnitude = 3.4f;
  m31.Size1 = 189;
  m31.Size2 = 62;
  SelectedObject.record = m31;
  std::snprintf(SelectedObject.name, sizeof SelectedObject.name, "M31");
  std::snprintf(FinderState.numberText, sizeof FinderState.numberText, "31");
  FinderState.found = 1;
  return s;
}

void BM_FinderDrawData(benchmark::State& state) {
  auto s = Open(state);
  if (!s) return;
  for (auto _ : state) {
    SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
    FinderDrawData();
  }
}
BENCHMARK(BM_FinderDrawData)->Unit(benchmark::kMillisecond);

// What the viewer does when it opens: the picture found, then drawn shrunk
// to the whole screen in its black frame with its name.
void BM_ViewerOn480PixelJpeg(benchmark::State& state) {
  auto s = Open(state);
  if (!s) return;
  SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
  // Run once untimed, this also proves that the picture can be shown before the loop measures it.
  if (!ShowImage("M31", 0, 0, 480, 640, 0, kPictureImg)) {
    state.SkipWithError("no picture");
    return;
  }
  for (auto _ : state) {
    SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
    // The lookup belongs to the measured time. DrawPictureFile is given no name, so it relies on
    // the picture already chosen.
    benchmark::DoNotOptimize(ImageExists("M31", kPictureImg));
    DrawPictureFile(0, 0, 480, 640, 1);
  }
}
BENCHMARK(BM_ViewerOn480PixelJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
