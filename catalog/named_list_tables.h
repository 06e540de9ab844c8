// The members of the four named observing lists by catalogue designation.
// The object files hold every IC and NGC member in their shared first
// records; the catalogue set finds their record indexes when it opens an
// object file. Header-only: the catalogue builder reads the same tables.
#pragma once

#include <cstdint>

#include "catalog/object_tables.h"

// Holds four fixed observing lists as compile-time tables. In the Messier and Caldwell tables the
// position is the list number minus one, so kMessierList[30], NGC 224, is Messier 31; sorting,
// inserting or dropping an entry would renumber those after it. The Herschel and "Best of NGC"
// tables are bare NGC numbers in ascending order, whose positions carry no designation. The array
// sizes are written out: an entry too many fails to compile, but a missing one leaves a zero at
// the end without an error.
struct ListedObject {
  // Decides how Number is read, so two entries are the same object only if both fields agree:
  // {kCatIc, 4725} is Messier 25, while the 4725 of kHerschelNgcList is an NGC number and another
  // object. Under the list's own code, Number is the list number itself, one more than the index:
  // {kCatMessier, 40} stands at index 39 and {kCatCaldwell, 9} at index 8. Such entries keep the
  // later positions right, but a search by IC or NGC number cannot find them.
  int16_t Catalog;  // kCatIc, kCatNgc, or the list's own code for an object
                    // without an IC or NGC number (Messier 40, Caldwell 9, 41, 99)
  int32_t Number;
};

// Messier 1 to 110; Messier 45, the Pleiades, is filed under NGC 1432, and
// Messier 102 is NGC 5866.
inline constexpr ListedObject kMessierList[110] = {
    {kCatNgc, 1952}, {kCatNgc, 7089}, {kCatNgc, 5272}, {kCatNgc, 6121}, {kCatNgc, 5904},
    {kCatNgc, 6405}, {kCatNgc, 6475}, {kCatNgc, 6523}, {kCatNgc, 6333}, {kCatNgc, 6254},
    {kCatNgc, 6705}, {kCatNgc, 6218}, {kCatNgc, 6205}, {kCatNgc, 6402}, {kCatNgc, 7078},
    {kCatNgc, 6611}, {kCatNgc, 6618}, {kCatNgc, 6613}, {kCatNgc, 6273}, {kCatNgc, 6514},
    {kCatNgc, 6531}, {kCatNgc, 6656}, {kCatNgc, 6494}, {kCatIc, 4715}, {kCatIc, 4725},
    {kCatNgc, 6694}, {kCatNgc, 6853}, {kCatNgc, 6626}, {kCatNgc, 6913}, {kCatNgc, 7099},
    {kCatNgc, 224}, {kCatNgc, 221}, {kCatNgc, 598}, {kCatNgc, 1039}, {kCatNgc, 2168},
    {kCatNgc, 1960}, {kCatNgc, 2099}, {kCatNgc, 1912}, {kCatNgc, 7092}, {kCatMessier, 40},
    {kCatNgc, 2287}, {kCatNgc, 1976}, {kCatNgc, 1982}, {kCatNgc, 2632}, {kCatNgc, 1432},
    {kCatNgc, 2437}, {kCatNgc, 2422}, {kCatNgc, 2548}, {kCatNgc, 4472}, {kCatNgc, 2323},
    {kCatNgc, 5194}, {kCatNgc, 7654}, {kCatNgc, 5024}, {kCatNgc, 6715}, {kCatNgc, 6809},
    {kCatNgc, 6779}, {kCatNgc, 6720}, {kCatNgc, 4579}, {kCatNgc, 4621}, {kCatNgc, 4649},
    {kCatNgc, 4303}, {kCatNgc, 6266}, {kCatNgc, 5055}, {kCatNgc, 4826}, {kCatNgc, 3623},
    {kCatNgc, 3627}, {kCatNgc, 2682}, {kCatNgc, 4590}, {kCatNgc, 6637}, {kCatNgc, 6681},
    {kCatNgc, 6838}, {kCatNgc, 6981}, {kCatNgc, 6994}, {kCatNgc, 628}, {kCatNgc, 6864},
    {kCatNgc, 650}, {kCatNgc, 1068}, {kCatNgc, 2068}, {kCatNgc, 1904}, {kCatNgc, 6093},
    {kCatNgc, 3031}, {kCatNgc, 3034}, {kCatNgc, 5236}, {kCatNgc, 4374}, {kCatNgc, 4382},
    {kCatNgc, 4406}, {kCatNgc, 4486}, {kCatNgc, 4501}, {kCatNgc, 4552}, {kCatNgc, 4569},
    {kCatNgc, 4548}, {kCatNgc, 6341}, {kCatNgc, 2447}, {kCatNgc, 4736}, {kCatNgc, 3351},
    {kCatNgc, 3368}, {kCatNgc, 3587}, {kCatNgc, 4192}, {kCatNgc, 4254}, {kCatNgc, 4321},
    {kCatNgc, 5457}, {kCatNgc, 5866}, {kCatNgc, 581}, {kCatNgc, 4594}, {kCatNgc, 3379},
    {kCatNgc, 4258}, {kCatNgc, 6171}, {kCatNgc, 3556}, {kCatNgc, 3992}, {kCatNgc, 205},
};
// Caldwell 1 to 109.
inline constexpr ListedObject kCaldwellList[109] = {
    {kCatNgc, 188}, {kCatNgc, 40}, {kCatNgc, 4236}, {kCatNgc, 7023}, {kCatIc, 342},
    {kCatNgc, 6543}, {kCatNgc, 2403}, {kCatNgc, 559}, {kCatCaldwell, 9}, {kCatNgc, 663},
    {kCatNgc, 7635}, {kCatNgc, 6946}, {kCatNgc, 457}, {kCatNgc, 869}, {kCatNgc, 6826},
    {kCatNgc, 7243}, {kCatNgc, 147}, {kCatNgc, 185}, {kCatIc, 5146}, {kCatNgc, 7000},
    {kCatNgc, 4449}, {kCatNgc, 7662}, {kCatNgc, 891}, {kCatNgc, 1275}, {kCatNgc, 2419},
    {kCatNgc, 4244}, {kCatNgc, 6888}, {kCatNgc, 752}, {kCatNgc, 5005}, {kCatNgc, 7331},
    {kCatIc, 405}, {kCatNgc, 4631}, {kCatNgc, 6992}, {kCatNgc, 6960}, {kCatNgc, 4889},
    {kCatNgc, 4559}, {kCatNgc, 6885}, {kCatNgc, 4565}, {kCatNgc, 2392}, {kCatNgc, 3626},
    {kCatCaldwell, 41}, {kCatNgc, 7006}, {kCatNgc, 7814}, {kCatNgc, 7479}, {kCatNgc, 5248},
    {kCatNgc, 2261}, {kCatNgc, 6934}, {kCatNgc, 2775}, {kCatNgc, 2237}, {kCatNgc, 2244},
    {kCatIc, 1613}, {kCatNgc, 4697}, {kCatNgc, 3115}, {kCatNgc, 2506}, {kCatNgc, 7009},
    {kCatNgc, 246}, {kCatNgc, 6822}, {kCatNgc, 2360}, {kCatNgc, 3242}, {kCatNgc, 4038},
    {kCatNgc, 4039}, {kCatNgc, 247}, {kCatNgc, 7293}, {kCatNgc, 2362}, {kCatNgc, 253},
    {kCatNgc, 5694}, {kCatNgc, 1097}, {kCatNgc, 6729}, {kCatNgc, 6302}, {kCatNgc, 300},
    {kCatNgc, 2477}, {kCatNgc, 55}, {kCatNgc, 1851}, {kCatNgc, 3132}, {kCatNgc, 6124},
    {kCatNgc, 6231}, {kCatNgc, 5128}, {kCatNgc, 6541}, {kCatNgc, 3201}, {kCatNgc, 5139},
    {kCatNgc, 6352}, {kCatNgc, 6193}, {kCatNgc, 4945}, {kCatNgc, 5286}, {kCatIc, 2391},
    {kCatNgc, 6397}, {kCatNgc, 1261}, {kCatNgc, 5823}, {kCatNgc, 6087}, {kCatNgc, 2867},
    {kCatNgc, 3532}, {kCatNgc, 3372}, {kCatNgc, 6752}, {kCatNgc, 4755}, {kCatNgc, 6025},
    {kCatNgc, 2516}, {kCatNgc, 3766}, {kCatNgc, 4609}, {kCatCaldwell, 99}, {kCatIc, 2944},
    {kCatNgc, 6744}, {kCatIc, 2602}, {kCatNgc, 2070}, {kCatNgc, 362}, {kCatNgc, 4833},
    {kCatNgc, 104}, {kCatNgc, 6101}, {kCatNgc, 4372}, {kCatNgc, 3195},
};
// The Herschel 400, NGC numbers in ascending order.
inline constexpr int16_t kHerschelNgcList[400] = {
    40, 129, 136, 157, 185, 205, 225, 246, 247, 253, 278, 288,
    381, 404, 436, 457, 488, 524, 559, 584, 596, 598, 613, 615,
    637, 650, 654, 659, 663, 720, 752, 772, 779, 869, 884, 891,
    908, 936, 1022, 1023, 1027, 1052, 1055, 1084, 1245, 1342, 1407, 1444,
    1501, 1502, 1513, 1528, 1535, 1545, 1647, 1664, 1788, 1817, 1857, 1907,
    1931, 1961, 1964, 1980, 1999, 2022, 2024, 2126, 2129, 2158, 2169, 2185,
    2186, 2194, 2204, 2215, 2232, 2244, 2251, 2264, 2266, 2281, 2286, 2301,
    2304, 2311, 2324, 2335, 2343, 2353, 2354, 2355, 2360, 2362, 2371, 2372,
    2392, 2395, 2403, 2419, 2420, 2421, 2422, 2423, 2438, 2440, 2479, 2482,
    2489, 2506, 2509, 2527, 2539, 2548, 2567, 2571, 2613, 2627, 2655, 2681,
    2683, 2742, 2768, 2775, 2782, 2787, 2811, 2841, 2859, 2903, 2950, 2964,
    2974, 2976, 2985, 3034, 3077, 3079, 3115, 3147, 3166, 3169, 3184, 3190,
    3193, 3198, 3226, 3227, 3242, 3245, 3277, 3294, 3310, 3344, 3377, 3379,
    3384, 3395, 3412, 3414, 3432, 3486, 3489, 3504, 3521, 3556, 3593, 3607,
    3608, 3610, 3613, 3619, 3621, 3626, 3628, 3631, 3640, 3655, 3665, 3675,
    3686, 3726, 3729, 3810, 3813, 3877, 3893, 3898, 3900, 3912, 3938, 3941,
    3945, 3949, 3953, 3962, 3982, 3992, 3998, 4026, 4027, 4030, 4036, 4038,
    4041, 4051, 4085, 4088, 4102, 4111, 4143, 4147, 4150, 4151, 4179, 4203,
    4214, 4216, 4245, 4251, 4258, 4261, 4273, 4274, 4278, 4281, 4293, 4303,
    4314, 4346, 4350, 4361, 4365, 4371, 4394, 4414, 4419, 4429, 4435, 4438,
    4442, 4448, 4449, 4450, 4459, 4473, 4477, 4478, 4485, 4490, 4494, 4526,
    4527, 4535, 4536, 4546, 4548, 4550, 4559, 4565, 4570, 4594, 4596, 4618,
    4631, 4636, 4643, 4654, 4656, 4660, 4665, 4666, 4689, 4697, 4698, 4699,
    4725, 4753, 4754, 4762, 4781, 4800, 4845, 4856, 4866, 4900, 4958, 4995,
    5005, 5033, 5054, 5195, 5248, 5273, 5322, 5363, 5364, 5466, 5473, 5474,
    5557, 5566, 5576, 5631, 5634, 5676, 5689, 5694, 5746, 5846, 5866, 5897,
    5907, 5982, 6118, 6144, 6171, 6207, 6217, 6229, 6235, 6284, 6287, 6293,
    6304, 6316, 6342, 6355, 6356, 6369, 6401, 6426, 6440, 6445, 6451, 6514,
    6517, 6520, 6522, 6528, 6540, 6543, 6544, 6553, 6568, 6569, 6583, 6624,
    6629, 6633, 6638, 6642, 6645, 6664, 6712, 6755, 6756, 6781, 6802, 6818,
    6823, 6826, 6830, 6834, 6866, 6882, 6885, 6905, 6910, 6934, 6939, 6940,
    6946, 7000, 7006, 7008, 7009, 7044, 7062, 7086, 7128, 7142, 7160, 7209,
    7217, 7243, 7296, 7331, 7380, 7448, 7479, 7510, 7606, 7662, 7686, 7723,
    7727, 7789, 7790, 7814,
};
// The "110 Best of NGC", NGC numbers in ascending order.
inline constexpr int16_t kBestNgcList[110] = {
    40, 185, 246, 253, 281, 457, 663, 772, 869, 884, 891, 936,
    1023, 1232, 1491, 1501, 1535, 1788, 1907, 1931, 1973, 2022, 2024, 2158,
    2194, 2244, 2261, 2359, 2392, 2403, 2438, 2440, 2539, 2655, 2683, 2841,
    2903, 3077, 3079, 3115, 3184, 3242, 3344, 3384, 3432, 3521, 3607, 3628,
    3675, 3877, 3941, 4026, 4088, 4111, 4214, 4216, 4244, 4274, 4361, 4388,
    4414, 4438, 4449, 4490, 4494, 4526, 4535, 4559, 4565, 4567, 4605, 4631,
    4656, 4699, 4725, 4762, 5005, 5033, 5128, 5139, 5746, 5907, 6207, 6210,
    6369, 6445, 6503, 6520, 6543, 6572, 6633, 6712, 6781, 6818, 6819, 6826,
    6939, 6940, 6946, 6960, 6992, 7000, 7009, 7027, 7129, 7209, 7243, 7293,
    7331, 7662,
};
