// The report of a missing system piece: one line on standard error, once per
// kind of piece, whatever characters the names hold.
#include "platform/missing_piece.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Runs in a fresh child; exits 0 when standard error got exactly the two lines.
[[noreturn]] void ReportTwiceForTwoKinds() {
    testing::internal::CaptureStderr();
    const char* const tried[] = {"a\tb", "c\nd"};
    pf::ReportMissingPiece(pf::MissingPiece::kSoundFont, "no\rsoundfont", tried, 2, "silent\n");
    pf::ReportMissingPiece(pf::MissingPiece::kSoundFont, "again", tried, 1, "again");
    pf::ReportMissingPiece(pf::MissingPiece::kFont, "no font", nullptr, 0, "blank");
    pf::ReportMissingPiece(pf::MissingPiece::kFont, "again", nullptr, 0, "again");
    const std::string err = testing::internal::GetCapturedStderr();
    std::exit(err == "orvante: no soundfont (tried a b, c d); silent \norvante: no font; blank\n" ? 0 : 1);
}

}  // namespace

TEST(MissingPieceDeathTest, OneLinePerKindWithControlCharactersAsSpaces) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing reported yet
    EXPECT_EXIT(ReportTwiceForTwoKinds(), ::testing::ExitedWithCode(0), "");
}
