// Windows-1252, the code page of the program's 8-bit texts and of older
// files: Latin-1 but for bytes 0x80 to 0x9F, which hold typographic marks
// and a few letters (five of them unassigned).
#pragma once

// The code point of byte c; the unassigned bytes stand for themselves.
char32_t Cp1252CodePoint(unsigned char c);

// The byte that stands for code point cp, or -1 when the code page has none.
int Cp1252Byte(char32_t cp);
