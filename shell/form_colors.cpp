/*
 * Maps the night level to four form colours, with red 0x60 at level 1, 0x8C at 2 and 0xC0 above.
 */
#include "shell/form_colors.h"

#include "settings/records/preferences.h"

FormColors CurrentFormColors() {
  if (Preferences.NightMode <= 0) return {plat::kWhite, plat::kBlack, plat::Rgb(62, 64, 200), plat::kWhite};
  const plat::Color red = plat::Rgb(Preferences.NightMode == 1 ? 0x60 : Preferences.NightMode == 2 ? 0x8C : 0xC0, 0, 0);
  return {plat::kBlack, red, red, plat::kBlack};
}
