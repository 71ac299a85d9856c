/*
 * Turns a Canon camera's setting codes into the texts shown for them. The constructor loads
 * literal rows into ordered maps through one helper; later use only reads them, so readers need no
 * lock among themselves. CanonSettings uses a table in two ways: it walks the mode table whole to
 * build a drop-down, and for settings such as ISO it looks up the codes the camera allows through
 * TextOf. A row added to the mode table therefore appears in the list at once, while a row added
 * to the ISO table shows only when the camera offers that code.
 */
#include "Sources/Device/Canon/Settings/CanonValueTables.h"

#include <initializer_list>

namespace camerasettings {

namespace {

// One literal row of a table. It exists only while a table is being filled; the map keeps the code
// and the pointer.
struct Row
{
    // Signed, so that the special codes -1 and -2 can be written as they are and sort first.
    int32_t code;
    // The characters are not copied, so this must point to text that outlives the table, as string
    // literals do. CanonSettings decodes it as Latin-1, so other characters would come out
    // garbled.
    const char* text;
};

// A code given twice keeps its first text.
void Fill(CanonValueTables::Table& table, std::initializer_list<Row> rows)
{
    // emplace does nothing when the code is present, so correcting a text means editing its row,
    // not adding another below it. The order of rows does not affect the table, which sorts by
    // code.
    for (const Row& row : rows)
        table.emplace(row.code, row.text);
}

} // namespace

// Shutter, aperture, exposure and ISO share one grid: 8 codes make a full stop, and offsets of 3,
// 4 and 5 stand for a third, a half and two thirds. For exposure, 0x0B is 8 + 3, so "+1 1/3"; 0xFB
// is 251 - 256 = -5, so "-2/3". In the shutter table 0x68 is "60" and 0x70, one stop on, is "125".
// Use the grid to check a new row. The profile and auto focus tables get no rows here, so TextOf
// answers "Unknown" for any code in them.
CanonValueTables::CanonValueTables()
{
    // These codes are plain numbers, not steps on a scale, and have gaps: 0x10 to 0x12 have no row
    // and read "Unknown". 0x14 is decimal 20, the AE mode in which the simulator's movieLists
    // apply. The -1 row gives TextOf the same answer it would give without it, but it does add an
    // entry to the mode drop-down.
    Fill(m_mode, {{-1, "Unknown"},
                  {0x00, "Program"},
                  {0x01, "Tv"},
                  {0x02, "Av"},
                  {0x03, "Manual"},
                  {0x04, "Bulb"},
                  {0x05, "A_DEP"},
                  {0x06, "DEP"},
                  {0x07, "Custom"},
                  {0x08, "Lock"},
                  {0x09, "Green"},
                  {0x0A, "NightPortrait"},
                  {0x0B, "Sports"},
                  {0x0C, "Portrait"},
                  {0x0D, "Landscape"},
                  {0x0E, "Closeup"},
                  {0x0F, "FlashOff"},
                  {0x13, "CreativeAuto"},
                  {0x14, "Movie"},
                  {0x15, "PhotoInMovie"},
                  {0x16, "SceneIntelligentAuto"},
                  {0x17, "NightScenes"},
                  {0x18, "BacklitScenes"},
                  {0x19, "SCN"},
                  {0x1A, "Children"},
                  {0x1B, "Food"},
                  {0x1C, "CandlelightPortraits"},
                  {0x1D, "CreativeFilter"},
                  {0x1E, "RoughMonoChrome"},
                  {0x1F, "SoftFocus"},
                  {0x20, "ToyCamera"},
                  {0x21, "Fisheye"},
                  {0x22, "WaterColor"},
                  {0x23, "Miniature"},
                  {0x24, "Hdr_Standard"},
                  {0x25, "Hdr_Vivid"},
                  {0x26, "Hdr_Bold"},
                  {0x27, "Hdr_Embossed"},
                  {0x28, "Movie_Fantasy"},
                  {0x29, "Movie_Old"},
                  {0x2A, "Movie_Memory"},
                  {0x2B, "Movie_DirectMono"},
                  {0x2C, "Movie_Mini"}});

    // Whole seconds, "h" and tenths down to 0.3 s; the denominator below.
    Fill(m_shutter, {{-1, "Unknown"}, {0x0C, "Bulb"},  {0x10, "30h"},  {0x13, "25h"},  {0x14, "20h"},  {0x15, "20h"},
                     {0x18, "15h"},   {0x1B, "13h"},   {0x1C, "10h"},  {0x1D, "10h"},  {0x20, "8h"},   {0x23, "6h"},
                     {0x24, "6h"},    {0x25, "5h"},    {0x28, "4h"},   {0x2B, "3h2"},  {0x2C, "3h"},   {0x2D, "2h5"},
                     {0x30, "2h"},    {0x33, "1h6"},   {0x34, "1h5"},  {0x35, "1h5"},  {0x38, "1h"},   {0x3B, "0h8"},
                     {0x3C, "0h7"},   {0x3D, "0h6"},   {0x40, "0h5"},  {0x43, "0h4"},  {0x44, "0h3"},  {0x45, "0h3"},
                     {0x48, "4"},     {0x4B, "5"},     {0x4C, "6"},    {0x4D, "6"},    {0x50, "8"},    {0x53, "10"},
                     {0x54, "10"},    {0x55, "13"},    {0x58, "15"},   {0x5B, "20"},   {0x5C, "20"},   {0x5D, "25"},
                     {0x60, "30"},    {0x63, "40"},    {0x64, "45"},   {0x65, "50"},   {0x68, "60"},   {0x6B, "80"},
                     {0x6C, "90"},    {0x6D, "100"},   {0x70, "125"},  {0x73, "160"},  {0x74, "180"},  {0x75, "200"},
                     {0x78, "250"},   {0x7B, "320"},   {0x7C, "350"},  {0x7D, "400"},  {0x80, "500"},  {0x83, "640"},
                     {0x84, "750"},   {0x85, "800"},   {0x88, "1000"}, {0x8B, "1250"}, {0x8C, "1500"}, {0x8D, "1600"},
                     {0x90, "2000"},  {0x93, "2500"},  {0x94, "3000"}, {0x95, "3200"}, {0x98, "4000"}, {0x9B, "5000"},
                     {0x9C, "6000"},  {0x9D, "6400"},  {0xA0, "8000"}});

    // A full stop multiplies the f-number by about 1.4: 0x20 is "2.8", 0x28 is "4", 0x30 is "5.6".
    // Half and third steps can share a text, as 0x2B, 0x2C and 0x2D do with "4.5", so a text
    // cannot be turned back into a code; the code has to travel with the list entry.
    Fill(m_aperture, {{-1, "Unknown"}, {0x00, "00"},  {0x08, "1"},   {0x0B, "1.1"}, {0x0C, "1.2"}, {0x0D, "1.2"},
                      {0x10, "1.4"},   {0x13, "1.6"}, {0x14, "1.8"}, {0x15, "1.8"}, {0x18, "2"},   {0x1B, "2.2"},
                      {0x1C, "2.5"},   {0x1D, "2.5"}, {0x20, "2.8"}, {0x23, "3.2"}, {0x24, "3.5"}, {0x25, "3.5"},
                      {0x28, "4"},     {0x2B, "4.5"}, {0x2C, "4.5"}, {0x2D, "4.5"}, {0x30, "5.6"}, {0x33, "6.3"},
                      {0x34, "6.7"},   {0x35, "7.1"}, {0x38, "8"},   {0x3B, "9"},   {0x3C, "9.5"}, {0x3D, "10"},
                      {0x40, "11"},    {0x43, "13"},  {0x44, "13"},  {0x45, "14"},  {0x48, "16"},  {0x4B, "18"},
                      {0x4C, "19"},    {0x4D, "20"},  {0x50, "22"},  {0x53, "25"},  {0x54, "27"},  {0x55, "29"},
                      {0x58, "32"},    {0x5B, "36"},  {0x5C, "38"},  {0x5D, "40"},  {0x60, "45"},  {0x63, "51"},
                      {0x64, "54"},    {0x65, "57"},  {0x68, "64"},  {0x6B, "72"},  {0x6C, "76"},  {0x6D, "80"},
                      {0x70, "91"}});

    // No "Unknown" row: -1 is the click-on-image white balance.
    Fill(m_whiteBalance, {{-2, "White balance copied from another image"},
                          {-1, "Setting the white balance by clicking image coordinates"},
                          {0x00, "Auto"},
                          {0x01, "Daylight"},
                          {0x02, "Cloudy"},
                          {0x03, "Tangsten"},
                          {0x04, "Fluorescent"},
                          {0x05, "Flash"},
                          {0x06, "Manual (set by shooting a white card or paper)"},
                          {0x08, "Shade"},
                          {0x09, "Color temperature"},
                          {0x0A, "Custom white balance: PC-1"},
                          {0x0B, "Custom white balance: PC-2"},
                          {0x0C, "Custom white balance: PC-3"},
                          {0x0F, "Manual 2"},
                          {0x10, "Manual 3"},
                          {0x12, "Manual 4"},
                          {0x13, "Manual 5"},
                          {0x14, "Custom white balance: PC-4"},
                          {0x15, "Custom white balance: PC-5"},
                          {0x17, "AwbWhite"}});

    // Negative steps are the low byte's two's complement (0xF8 is -1 EV).
    Fill(m_exposure, {{-1, "Unknown"},      {0x00, "0"},      {0x03, "+1/3"},   {0x04, "+1/2"},   {0x05, "+2/3"},
                      {0x08, "+1"},         {0x0B, "+1 1/3"}, {0x0C, "+1 1/2"}, {0x0D, "+1 2/3"}, {0x10, "+2"},
                      {0x13, "+2 1/3"},     {0x14, "+2 1/2"}, {0x15, "+2 2/3"}, {0x18, "+3"},     {0x1B, "+3 1/3"},
                      {0x1C, "+3 1/2"},     {0x1D, "+3 2/3"}, {0x20, "+4"},     {0x23, "+4 1/3"}, {0x24, "+4 1/2"},
                      {0x25, "+4 2/3"},     {0x28, "+5"},     {0xD8, "-5"},     {0xDB, "-4 2/3"}, {0xDC, "-4 1/2"},
                      {0xDD, "-4 1/3"},     {0xE0, "-4"},     {0xE3, "-3 2/3"}, {0xE4, "-3 1/2"}, {0xE5, "-3 1/3"},
                      {0xE8, "-3"},         {0xEB, "-2 2/3"}, {0xEC, "-2 1/2"}, {0xED, "-2 1/3"}, {0xF0, "-2"},
                      {0xF3, "-1 2/3"},     {0xF4, "-1 1/2"}, {0xF5, "-1 1/3"}, {0xF8, "-1"},     {0xFB, "-2/3"},
                      {0xFC, "-1/2"},       {0xFD, "-1/3"}});

    // 8 codes double the speed: 0x58 - 0x48 is 16, two doublings of 100, so "400". Between 0x48
    // and 0x90 the rows go in thirds and there are no half steps, so 0x4C reads "Unknown"; outside
    // that span only full stops are listed. 0x00, "Auto", is not on the scale.
    Fill(m_iso, {{-1, "Unknown"}, {0x00, "Auto"},   {0x28, "6"},     {0x30, "12"},    {0x38, "25"},     {0x40, "50"},
                 {0x48, "100"},   {0x4B, "125"},    {0x4D, "160"},   {0x50, "200"},   {0x53, "250"},    {0x55, "320"},
                 {0x58, "400"},   {0x5B, "500"},    {0x5D, "640"},   {0x60, "800"},   {0x63, "1000"},   {0x65, "1250"},
                 {0x68, "1600"},  {0x6B, "2000"},   {0x6D, "2500"},  {0x70, "3200"},  {0x73, "4000"},   {0x75, "5000"},
                 {0x78, "6400"},  {0x7B, "8000"},   {0x7D, "10000"}, {0x80, "12800"}, {0x83, "16000"},  {0x85, "20000"},
                 {0x88, "25600"}, {0x8B, "32000"},  {0x8D, "40000"}, {0x90, "51200"}, {0x98, "102400"}, {0xA0, "204800"},
                 {0xA8, "409600"}});
}

// The answer is never null with the tables filled here. It does not tell a missing code from a row
// whose own text is "Unknown"; a caller that needs to know must search the table itself.
const char* CanonValueTables::TextOf(const Table& table, int32_t code)
{
    // find leaves the table as it is; operator[] would not compile on a const map, and on a
    // mutable one it would add a null text for each unknown code.
    const auto found = table.find(code);
    return found == table.end() ? "Unknown" : found->second;
}

} // namespace camerasettings
