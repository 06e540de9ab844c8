/*
 * Holds the lookup tables that turn the numeric codes of catalogue objects into names, prefixes,
 * record ranges and pictures, with the small functions that search them. A code is simply a row's
 * position, so inserting, sorting or dropping a row changes the meaning of codes kept elsewhere,
 * such as the type number in an observer's note. The catalogue and type tables can be written and
 * are shared by the whole program; the others are constant. Class texts go both ways, from text to
 * code and from code to text with its picture, and 0 stands for "none" in both directions.
 */
#include "catalog/object_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Ranges of the large object file; the catalogue set replaces them by those
// of the object file it opens.
CatalogCode CatalogCodeTable[kCatalogCodes] = {
    {"None", "No Criteria", 50000, 0},  // 0
    {"Abell", "Abell", 1130, 3869},  // 1
    {"B", "Barnard", 3869, 3985},  // 2
    {"Basel", "Basel", 3985, 3998},  // 3
    {"Berk", "Berkeley", 3998, 4091},  // 4
    {"Be", "Bernes", 50000, 0},  // 5
    {"Biur", "Biurakan", 4091, 4100},  // 6
    {"Blanco", "Blanco", 4100, 4101},  // 7
    {"Bochum", "Bochum", 4101, 4103},  // 8
    {"C", "Caldwell", 1127, 1130},  // 9
    {"Ced", "Cederblad", 4103, 4114},  // 10
    {"Cr", "Collinder", 4114, 4185},  // 11
    {"Comet", "Comet&Asteroid", 50000, 0},  // 12
    {"      ", "Constellation", 50000, 0},  // 13
    {"Czernik", "Czernik", 4185, 4224},  // 14
    {"Do", "Dolidze", 4224, 4268},  // 15
    {"DoDz", "Dolidze-Dzimselej", 4268, 4279},  // 16
    {"Graff", "Graff", 4279, 4280},  // 17
    {"Graham", "Graham", 4280, 4281},  // 18
    {"Grindlay", "Grindlay", 4281, 4282},  // 19
    {"Gum", "Gum", 4282, 4291},  // 20
    {"HA", "HA", 4291, 4292},  // 21
    {"Haffner", "Haffner", 4292, 4314},  // 22
    {"Harvard", "Harvard", 4314, 4323},  // 23
    {"HP", "Haute Provence", 4344, 4345},  // 24
    {"H", "Herschel", 50000, 0},  // 25
    {"HIP", "Hipparcos", 50000, 0},  // 26
    {"Hogg", "Hogg", 4323, 4344},  // 27
    {"HR", "HR", 50000, 0},  // 28
    {"IC", "IC", 4345, 9977},  // 29
    {"Isk", "Iskudarian", 9977, 9978},  // 30
    {"King", "King", 9978, 10002},  // 31
    {"Lg", "Lg", 10017, 10018},  // 32
    {"Liller", "Liller", 10018, 10019},  // 33
    {"LDN", "Lynds", 10002, 10017},  // 34
    {"Lynga", "Lynga", 10019, 10033},  // 35
    {"Maffei", "Maffei", 10033, 10034},  // 36
    {"Mrk", "Markarian", 10049, 10052},  // 37
    {"Mayer", "Mayer", 10034, 10037},  // 38
    {"Mel", "Melotte", 10037, 10049},  // 39
    {"M", "Messier", 50000, 0},  // 40
    {"Meteor", "Meteor Showers", 50000, 0},  // 41
    {"NGC", "NGC", 10054, 18520},  // 42
    {"Pal", "Palomar", 18520, 18534},  // 43
    {"Pismis", "Pismis", 18534, 18557},  // 44
    {"      ", "Planet", 50000, 0},  // 45
    {"RCW", "RCW", 18557, 18566},  // 46
    {"Roslund", "Roslund", 18566, 18572},  // 47
    {"Ru", "Ruprecht", 18572, 18743},  // 48
    {"SAC", "110 Best of NGC", 50000, 0},  // 49
    {"Sa", "Sandqvist", 18743, 18745},  // 50
    {"SAO", "SAO Double Star", 18745, 18912},  // 51
    {"Sh2", "Sharpless", 18912, 18956},  // 52
    {"SL", "SL", 18956, 18964},  // 53
    {"      ", "Stars (Brightest)", 50000, 0},  // 54
    {"Steph", "Stephenson", 18964, 18965},  // 55
    {"Stock", "Stock", 18965, 18986},  // 56
    {"Ter", "Terzan", 18986, 18997},  // 57
    {"Tombaugh", "Tombaugh", 18997, 19001},  // 58
    {"Tr", "Trumpler", 19001, 19035},  // 59
    {"TYC", "Tycho", 50000, 0},  // 60
    {"UGC", "UGC", 19035, 19302},  // 61
    {"UGCA", "UGCA", 19302, 19303},  // 62
    {"User", "User catalog", 50000, 0},  // 63
    {"vdB", "Van den Bergh", 19303, 19338},  // 64
    {"vdB-Ha", "Van den Bergh-Hagen", 19338, 19399},  // 65
    {"Waterloo", "Waterloo", 19399, 19400},  // 66
    {"Westr", "Westerlund", 19400, 19401},  // 67
};

// The index is the body number, so the order is fixed: the Sun at 0, the Moon at 1, then the
// planets outward from Mercury at 2. The Earth has no entry, which puts Mars at 4 and not 5. No
// empty entry closes the array, so a loop over it must stop at 10.
const char* const BodyNames[10] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                   "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};

// Several types share one class number, and it cannot be told from the name: "CL+NB" (9) has class
// 4, while the same kind of object in the LMC (11) has class 1. The codes "PLANET" and "METEOR"
// fill the six characters that Code can hold beside its terminator, so a longer code does not fit.
// Display starts at 0 in every row, so no type is marked for drawing until other code sets it. The
// star types must stay together at 30 to 38, because kStarTypeFirst and kStarTypeLast name them by
// position. The log export prints the Code column as its Type field.
ObjectType ObjectTypeTable[kObjectTypes] = {
    {0, "   ", "", 0, 0},  // 0
    {0, "ASTER", "Asterism", 42, 0},  // 1
    {1, "GLOCL", "Globular Cluster", 69, 0},  // 2
    {1, "GX+GC", "Globular Cluster in a Galaxy", 69, 0},  // 3
    {1, "LMCGC", "Globular Cluster in the LMC", 69, 0},  // 4
    {1, "SMCGC", "Globular Cluster in the SMC", 69, 0},  // 5
    {1, "OPNCL", "Open Cluster", 29, 0},  // 6
    {1, "LMCOC", "Open Cluster in the LMC", 29, 0},  // 7
    {1, "SMCOC", "Open Cluster in the SMC", 29, 0},  // 8
    {4, "CL+NB", "Cluster with Nebulosity", 45, 0},  // 9
    {4, "G+C+N", "Cluster with Nebulosity in a Galaxy", 0, 0},  // 10
    {1, "LMCCN", "Cluster with Nebulosity in the LMC", 0, 0},  // 11
    {1, "SMCCN", "Cluster with Nebulosity in the SMC", 0, 0},  // 12
    {9, "COMET", "Comet&Asteroid", 0, 0},  // 13
    {8, "CONST", "Constellation", 0, 0},  // 14
    {10, "SATEL", "Earth Satellite", 0, 0},  // 15
    {3, "GALXY", "Galaxy", 33, 0},  // 16
    {3, "GALCL", "Galaxy Cluster", 51, 0},  // 17
    {9, "MINOR", "Minor Planet/Asteroid", 0, 0},  // 18
    {4, "NEBUL", "Nebula", 0, 0},  // 19
    {4, "BRTNB", "Bright Nebula", 0, 0},  // 20
    {4, "DRKNB", "Dark Nebula", 0, 0},  // 21
    {4, "GX+DN", "Diffuse Nebula in a Galaxy", 0, 0},  // 22
    {4, "LMCDN", "Diffuse Nebula in the LMC", 0, 0},  // 23
    {4, "SMCDN", "Diffuse Nebula in the SMC", 0, 0},  // 24
    {4, "PLNNB", "Planetary Nebula", 0, 0},  // 25
    {0, "NONEX", "Nonexistent in RNGC", 93, 0},  // 26
    {7, "PLANET", "Planet", 0, 0},  // 27
    {0, "PLSAR", "Pulsar", 0, 0},  // 28
    {0, "METEOR", "Meteor Showers", 0, 0},  // 29
    {5, "1STAR", "Star", 0, 0},  // 30
    {6, "2STAR", "Stars (Double)", 40, 0},  // 31
    {6, "3STAR", "Stars (Triple)", 0, 0},  // 32
    {6, "4STAR", "Stars (Quadruple)", 0, 0},  // 33
    {6, "5STAR", "Stars (Five)", 0, 0},  // 34
    {6, "6STAR", "Stars (Six)", 0, 0},  // 35
    {6, "7STAR", "Stars (Seven)", 0, 0},  // 36
    {6, "8STAR", "Stars (Eight)", 0, 0},  // 37
    {5, "VSTAR", "Star Variable", 0, 0},  // 38
    {2, "SNREM", "Supernova Remnant", 0, 0},  // 39
    {0, "UVSOB", "Unverified Southern Object", 0, 0},  // 40
    {0, "XRAYS", "Xray Source", 0, 0},  // 41
};

// Each text is exactly 8 characters, blanks included, and ObjectClassCode relies on that padding.
// Longer classes are cut to this width, which leaves neighbours with the same text, such as 144
// and 145 ("III 1 m "). Both rows must stay, since removing one would shift every later code.
// Blanks inside a text count: "II 1 m" is code 108 with picture 80, "II1m" is code 130 with none.
// A new row belongs at the end, together with a larger kObjectClasses.
const ObjectClass ObjectClassTable[kObjectClasses] = {
    {"        ", 0},  // 0
    {"*Grp    ", 0},  // 1
    {"1 Ir    ", 0},  // 2
    {"3 Ir    ", 0},  // 3
    {"3 Ir G  ", 0},  // 4
    {"3b      ", 0},  // 5
    {"4 C G   ", 0},  // 6
    {"4 C?    ", 0},  // 7
    {"4 Co G  ", 0},  // 8
    {"4 E     ", 0},  // 9
    {"4 G     ", 0},  // 10
    {"4 Ir    ", 0},  // 11
    {"4 Ir G  ", 0},  // 12
    {"4 S     ", 0},  // 13
    {"5 C     ", 0},  // 14
    {"5 C G   ", 65},  // 15
    {"5 E     ", 0},  // 16
    {"5 E G   ", 0},  // 17
    {"5 Ir    ", 0},  // 18
    {"5 Ir G  ", 0},  // 19
    {"5 K     ", 0},  // 20
    {"5 K G   ", 0},  // 21
    {"5 S     ", 65},  // 22
    {"6 C     ", 0},  // 23
    {"6 C G   ", 0},  // 24
    {"6 Co    ", 33},  // 25
    {"6 Co G  ", 0},  // 26
    {"6 E     ", 0},  // 27
    {"6 E G   ", 0},  // 28
    {"6 E? G  ", 0},  // 29
    {"6 Ir    ", 0},  // 30
    {"6 Ir G  ", 0},  // 31
    {"6 K     ", 0},  // 32
    {"6 K G   ", 0},  // 33
    {"6 S G   ", 0},  // 34
    {"C       ", 0},  // 35
    {"C/P     ", 0},  // 36
    {"C+C     ", 0},  // 37
    {"cD      ", 0},  // 38
    {"D       ", 0},  // 39
    {"dE4     ", 0},  // 40
    {"E       ", 89},  // 41
    {"E M     ", 0},  // 42
    {"E/P     ", 87},  // 43
    {"E/S0    ", 0},  // 44
    {"E/SB0   ", 0},  // 45
    {"E?      ", 89},  // 46
    {"E+*     ", 0},  // 47
    {"E+C     ", 0},  // 48
    {"E+C?    ", 0},  // 49
    {"E+E     ", 0},  // 50
    {"E+E?    ", 0},  // 51
    {"E+R     ", 0},  // 52
    {"E+S     ", 0},  // 53
    {"E0      ", 0},  // 54
    {"E0/P    ", 0},  // 55
    {"E1      ", 84},  // 56
    {"E1/P    ", 0},  // 57
    {"E2      ", 49},  // 58
    {"E2/P    ", 0},  // 59
    {"E3      ", 86},  // 60
    {"E4      ", 0},  // 61
    {"E4/P    ", 0},  // 62
    {"E5      ", 110},  // 63
    {"E5/P    ", 0},  // 64
    {"E6      ", 0},  // 65
    {"E6/P    ", 0},  // 66
    {"EN      ", 8},  // 67
    {"EN+OCL  ", 17},  // 68
    {"EN+RN   ", 42},  // 69
    {"E-S0    ", 0},  // 70
    {"E-S0/P  ", 0},  // 71
    {"GCL     ", 71},  // 72
    {"I       ", 75},  // 73
    {"I 1 m :b", 23},  // 74
    {"I 1 p   ", 75},  // 75
    {"I 1m:b  ", 75},  // 76
    {"I 1p :b ", 75},  // 77
    {"I 1pn:b ", 75},  // 78
    {"I 2 p   ", 25},  // 79
    {"I 2 p n ", 25},  // 80
    {"I 2m :b ", 75},  // 81
    {"I 2mn:b ", 75},  // 82
    {"I 2p :a ", 75},  // 83
    {"I 2p :b ", 75},  // 84
    {"I 2pn:b ", 75},  // 85
    {"I 2r :b ", 75},  // 86
    {"I 3 p   ", 75},  // 87
    {"I 3 r :a", 75},  // 88
    {"I 3m :b ", 75},  // 89
    {"I 3p :a ", 75},  // 90
    {"I 3r :a ", 75},  // 91
    {"I/P     ", 75},  // 92
    {"I1m     ", 26},  // 93
    {"I1p     ", 0},  // 94
    {"I1pn    ", 0},  // 95
    {"I1r     ", 24},  // 96
    {"I2m     ", 48},  // 97
    {"I2p     ", 0},  // 98
    {"I2pn    ", 0},  // 99
    {"I2r     ", 11},  // 100
    {"I3m     ", 21},  // 101
    {"I3p     ", 0},  // 102
    {"I3pn    ", 0},  // 103
    {"I3r     ", 0},  // 104
    {"IBm     ", 0},  // 105
    {"IBm/P   ", 0},  // 106
    {"II      ", 80},  // 107
    {"II 1 m  ", 80},  // 108
    {"II 1 mn:", 80},  // 109
    {"II 1 p  ", 80},  // 110
    {"II 1 p n", 80},  // 111
    {"II 1m:b ", 80},  // 112
    {"II 1p :a", 80},  // 113
    {"II 1p :b", 80},  // 114
    {"II 1pn:b", 80},  // 115
    {"II 1r :b", 80},  // 116
    {"II 2 m  ", 44},  // 117
    {"II 2 p  ", 18},  // 118
    {"II 2 p n", 18},  // 119
    {"II 2 r  ", 7},  // 120
    {"II 2m :b", 44},  // 121
    {"II 2p :a", 18},  // 122
    {"II 2p :b", 18},  // 123
    {"II 2r :b", 18},  // 124
    {"II 3 m  ", 18},  // 125
    {"II 3 p  ", 18},  // 126
    {"II 3 r  ", 18},  // 127
    {"II 3p :a", 18},  // 128
    {"II 3pn:b", 18},  // 129
    {"II1m    ", 0},  // 130
    {"II1p    ", 0},  // 131
    {"II1r    ", 37},  // 132
    {"II2m    ", 44},  // 133
    {"II2mn   ", 44},  // 134
    {"II2p    ", 18},  // 135
    {"II2r    ", 7},  // 136
    {"II3m    ", 50},  // 137
    {"II3mn   ", 16},  // 138
    {"II3p    ", 0},  // 139
    {"II3pn   ", 18},  // 140
    {"II3r    ", 0},  // 141
    {"II3rn   ", 0},  // 142
    {"III     ", 54},  // 143
    {"III 1 m ", 23},  // 144
    {"III 1 m ", 23},  // 145
    {"III 1 p ", 54},  // 146
    {"III 1 p ", 54},  // 147
    {"III 1 r ", 54},  // 148
    {"III 1m:a", 23},  // 149
    {"III 1m:b", 23},  // 150
    {"III 1p :", 54},  // 151
    {"III 1p :", 54},  // 152
    {"III 1pn:", 54},  // 153
    {"III 1r :", 54},  // 154
    {"III 2 m ", 38},  // 155
    {"III 2 m ", 38},  // 156
    {"III 2 p ", 6},  // 157
    {"III 2 p ", 6},  // 158
    {"III 2m :", 38},  // 159
    {"III 2m :", 38},  // 160
    {"III 2mn:", 38},  // 161
    {"III 2p :", 6},  // 162
    {"III 2p :", 6},  // 163
    {"III 2pn:", 6},  // 164
    {"III 2r :", 54},  // 165
    {"III 2rn:", 54},  // 166
    {"III 3 m ", 54},  // 167
    {"III 3 m ", 54},  // 168
    {"III 3 p ", 54},  // 169
    {"III 3 p ", 54},  // 170
    {"III 3 r ", 54},  // 171
    {"III 3mn:", 54},  // 172
    {"III 3pn:", 54},  // 173
    {"III1m   ", 23},  // 174
    {"III1p   ", 23},  // 175
    {"III1r   ", 23},  // 176
    {"III2m   ", 38},  // 177
    {"III2p   ", 6},  // 178
    {"III3m   ", 29},  // 179
    {"III3p   ", 29},  // 180
    {"III3pn  ", 29},  // 181
    {"Im      ", 0},  // 182
    {"Im/P    ", 0},  // 183
    {"Irr     ", 0},  // 184
    {"IV      ", 62},  // 185
    {"IV 1 mn:", 62},  // 186
    {"IV 1 p  ", 62},  // 187
    {"IV 1 p n", 62},  // 188
    {"IV 1m:b ", 62},  // 189
    {"IV 1p :b", 62},  // 190
    {"IV 1pn:b", 62},  // 191
    {"IV 1r :b", 62},  // 192
    {"IV 2 p  ", 62},  // 193
    {"IV 2 p n", 62},  // 194
    {"IV 2m :b", 62},  // 195
    {"IV 2p :a", 62},  // 196
    {"IV 2p :b", 62},  // 197
    {"IV 2pe:a", 62},  // 198
    {"IV 2pn:b", 62},  // 199
    {"IV 3 m  ", 62},  // 200
    {"IV 3 p  ", 62},  // 201
    {"IV 3 p n", 62},  // 202
    {"IV 3mn:b", 62},  // 203
    {"IV 3p :a", 62},  // 204
    {"IV 3pn:b", 62},  // 205
    {"IV1p    ", 73},  // 206
    {"IV2m    ", 0},  // 207
    {"IV2p    ", 0},  // 208
    {"IV2pn   ", 0},  // 209
    {"IV3m    ", 0},  // 210
    {"IV3p    ", 0},  // 211
    {"IV3pn   ", 0},  // 212
    {"IX      ", 4},  // 213
    {"NF      ", 0},  // 214
    {"OCL     ", 0},  // 215
    {"OCL+EN  ", 0},  // 216
    {"P       ", 0},  // 217
    {"P?      ", 0},  // 218
    {"Pec     ", 0},  // 219
    {"PN      ", 0},  // 220
    {"R       ", 0},  // 221
    {"R+*     ", 0},  // 222
    {"Ring    ", 0},  // 223
    {"Ring A  ", 0},  // 224
    {"Ring B  ", 0},  // 225
    {"Ring/P  ", 0},  // 226
    {"RN      ", 45},  // 227
    {"RN+OCL  ", 0},  // 228
    {"RU0     ", 0},  // 229
    {"S       ", 0},  // 230
    {"S M     ", 0},  // 231
    {"S R     ", 0},  // 232
    {"S RM    ", 0},  // 233
    {"S/P     ", 0},  // 234
    {"S/pec   ", 0},  // 235
    {"S?      ", 0},  // 236
    {"S+C     ", 0},  // 237
    {"S+C?    ", 0},  // 238
    {"S+S     ", 0},  // 239
    {"S0      ", 0},  // 240
    {"S0/D    ", 0},  // 241
    {"S0/P    ", 0},  // 242
    {"S0/PRG  ", 0},  // 243
    {"S0?     ", 0},  // 244
    {"S0+S0   ", 0},  // 245
    {"S0-a    ", 102},  // 246
    {"S0-a/P  ", 0},  // 247
    {"Sa      ", 104},  // 248
    {"Sa/P    ", 0},  // 249
    {"Sab     ", 64},  // 250
    {"Sab/P   ", 64},  // 251
    {"Sb      ", 31},  // 252
    {"SB M    ", 0},  // 253
    {"Sb/P    ", 77},  // 254
    {"SB?     ", 0},  // 255
    {"SB+C?   ", 0},  // 256
    {"SB0     ", 0},  // 257
    {"SB0/D   ", 0},  // 258
    {"SB0-a   ", 0},  // 259
    {"SB0-a/P ", 0},  // 260
    {"SBa     ", 65},  // 261
    {"SBa/P   ", 0},  // 262
    {"SBa/PRG ", 0},  // 263
    {"SBab    ", 90},  // 264
    {"SBab/P  ", 25},  // 265
    {"SBb     ", 66},  // 266
    {"SBb/P   ", 0},  // 267
    {"SBbc    ", 61},  // 268
    {"SBbc/P  ", 0},  // 269
    {"Sbc     ", 51},  // 270
    {"SBc     ", 101},  // 271
    {"SBc/P   ", 0},  // 272
    {"SBcd    ", 0},  // 273
    {"SBcd/P  ", 0},  // 274
    {"SBd     ", 0},  // 275
    {"SBdm    ", 0},  // 276
    {"SBdm/P  ", 0},  // 277
    {"SBm     ", 0},  // 278
    {"SBm/P   ", 0},  // 279
    {"SBR     ", 0},  // 280
    {"Sc      ", 33},  // 281
    {"Sc/P    ", 0},  // 282
    {"Sc?     ", 0},  // 283
    {"Scd     ", 0},  // 284
    {"Sd      ", 89},  // 285
    {"Sd/P    ", 0},  // 286
    {"Sdm     ", 0},  // 287
    {"Sm      ", 0},  // 288
    {"SNR     ", 1},  // 289
    {"V       ", 5},  // 290
    {"VI      ", 3},  // 291
    {"VII     ", 22},  // 292
    {"VIII    ", 14},  // 293
    {"X       ", 107},  // 294
    {"XI      ", 55},  // 295
    {"XII     ", 0},  // 296
};

// In the large file's ranges each catalogue begins at the record where the one before it ends,
// which is why the codes are not in rising order: Harvard (23) ends at 4323, Hogg (27) takes 4323
// to 4343, and Haute Provence (24) follows at 4344. The one gap lies between Markarian (37), which
// ends at 10052, and NGC (42), which starts at 10054. Codes whose row reads 50000, 0 are left out,
// as they have no records there. The element type int8_t is wide enough because the highest code
// is 67.
const int8_t CatalogRecordOrder[] = {
    1,  2,  3,  4,  6,  7,  8,  10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22,
    23, 27, 24, 29, 30, 31, 34, 32, 33, 35, 36, 38, 39, 37, 42, 43, 44, 46,
    47, 48, 50, 51, 52, 53, 55, 56, 57, 58, 59, 61, 62, 64, 65, 66, 67,
};
// The size in bytes equals the number of entries only because an int8_t takes one byte; a wider
// element type would need a division here. The count is exported because the header declares the
// array without a bound, so other files cannot work it out with sizeof.
const int kCatalogRecordOrderCount = int(sizeof CatalogRecordOrder);

// Goes by the code alone and never looks at the ranges in CatalogCodeTable, so the answer stays
// the same when another object file has replaced them. Messier (40), for example, gives false.
bool CatalogHasObjectRecords(int code) {
  // Caldwell needs its own test because it is not in CatalogRecordOrder: its records 1127 to 1129
  // lie before Abell's first, 1130, where that sequence begins.
  if (code == kCatCaldwell) return true;
  // The search returns the end pointer when the code is absent. As the code is compared and never
  // used as an index, a negative one or one above 67 just gives false.
  return std::find(CatalogRecordOrder, CatalogRecordOrder + kCatalogRecordOrderCount, code) !=
         CatalogRecordOrder + kCatalogRecordOrderCount;
}

// Searches the rows one after another, up to 296 comparisons, and needs no sorted table. The
// caller's text is only read, so its trailing blanks are skipped by shortening the length n.
int ObjectClassCode(const char* text) {
  if (!text) return 0;
  // "Sb  " is thus searched as the two characters "Sb" and gives 252. Leading blanks are kept, so
  // " Sb" does not find that row.
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') --n;
  // A text of blanks alone ends here, as it names no class. So does one of more than 8 characters:
  // "III 1 m:b" is not cut to fit the table but gives 0.
  if (n == 0 || n > 8) return 0;
  // Row 0 is the blank text that means "none", so the search starts at 1. Going upwards settles
  // the duplicates: "III 1 m" gives 144, and 145 is never returned.
  for (int code = 1; code < kObjectClasses; ++code) {
    const char* t = ObjectClassTable[code].Text;
    // Upper and lower case differ here: "Sbc" is 270 and "SBc" is 271. The test for n == 8 has to
    // come first, because a full-width text such as "II 1 mn:" is followed in the table by the
    // terminator and not by a blank.
    if (std::strncmp(t, text, n) == 0 && (n == 8 || t[n] == ' ')) return code;
  }
  // An unknown text gives the same 0 as a null or blank one, so the caller cannot tell these cases
  // apart.
  return 0;
}

// With a null dest this only looks up the picture. A code turned into text and back may come out
// lower: 145 gives "III 1 m ", which ObjectClassCode reads as 144, though both rows have picture
// 23.
int ObjectClassToStr(char* dest, int32_t classCode) {
  // The code is signed, so both ends are checked before it is used as an index. Code 0 passes and
  // gives eight blanks, while a code outside the table gives a single one.
  if (classCode < 0 || classCode >= kObjectClasses) {
    if (dest) std::snprintf(dest, 9, " ");
    return 0;
  }
  // The limit of 9 is the 8 characters of the text and its terminator, so no row is cut. It also
  // means dest must have that room whatever the code is.
  if (dest) std::snprintf(dest, 9, "%s", ObjectClassTable[classCode].Text);
  // For code 281 the caller gets "Sc" padded to 8 characters and picture 33. A result of 0 can
  // mean a valid class without a picture, such as 282, as well as a code outside the table.
  return ObjectClassTable[classCode].Picture;
}
