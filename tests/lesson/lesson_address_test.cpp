/*
 * Checks that lessonAddress writes a lesson's settings as key=value pairs joined by & and that
 * readLessonAddress turns such text back into a LessonState, with or without a leading #. A round
 * trip must keep every field that was set. A hand-written address using the French keys must read
 * the same way. The default lesson writes only its version and text. Any bad address yields the
 * default lesson together with a message that opens with a fixed prefix and names the fault.
 */
#include "lesson_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel::lesson {
namespace {

// The links a teacher's page writes, read back: every field the address carries survives.
TEST(LessonAddress, ALessonComesBackFromItsAddress) {
    // Every field is moved off its default, so a field dropped by either the writer or the reader
    // fails a comparison below.
    LessonState state;
    // The newline, guillemets, &, =, # and % all have a meaning in an address, so the text
    // survives only if the writer encodes them and the reader decodes them.
    state.text = "Été\n« 1 & 2 = 3 » #%";
    state.lineEnd = LineEnd::CrLf;
    state.request.encoding = frame::TextEncoding::Latin1;
    state.request.format.bitRate = 9600;
    state.request.format.dataBits = 7;
    state.request.format.parity = frame::Parity::Odd;
    state.request.format.stopHalfBits = 3;
    state.request.format.order = frame::BitOrder::MsbFirst;
    state.request.format.levels = {frame::LevelKind::Rs232, 12};
    state.mismatchHundredths = -350;
    // Keys are frame indices from 0; 0b1001 flips data bits 0 and 3, the second field flips the
    // parity bit, and the third, set for frame 4, is the false stop.
    state.request.timing.faultsByFrame[1] = {0b1001, true, false};
    state.request.timing.faultsByFrame[4] = {0, false, true};
    // Both break fields take 20; only the request's breakBits is checked on the way back.
    state.request.timing.breakBits = state.breakLength = 20;
    state.request.beginAtRight = true;
    state.screen = Screen::Scope;
    state.scope = {20e-6, 2, 1.5, 3};
    state.halfBitsShown = 80;
    state.firstHalfBit = 12.5;
    state.presentation = true;

    const std::string address = lessonAddress(state);
    // Read back as a page fragment, with the leading # that the reader must skip.
    const ReadAddress read = readLessonAddress("#" + address);
    // Asserted, because after a refusal the state is the default lesson and the field checks would
    // only add noise; the address is printed to show what was written.
    ASSERT_EQ(read.message, "") << address;
    const LessonState& back = read.state;
    EXPECT_EQ(back.text, state.text);
    EXPECT_EQ(back.lineEnd, LineEnd::CrLf);
    EXPECT_EQ(back.request.encoding, frame::TextEncoding::Latin1);
    EXPECT_EQ(back.request.format.bitRate, 9600u);
    EXPECT_EQ(back.request.format.dataBits, 7);
    EXPECT_EQ(back.request.format.parity, frame::Parity::Odd);
    EXPECT_EQ(back.request.format.stopHalfBits, 3);
    EXPECT_EQ(back.request.format.order, frame::BitOrder::MsbFirst);
    EXPECT_EQ(back.request.format.levels.volts, 12);
    EXPECT_EQ(back.mismatchHundredths, -350);
    ASSERT_EQ(back.request.timing.faultsByFrame.size(), 2u);
    EXPECT_EQ(back.request.timing.faultsByFrame.at(1).flippedData, 0b1001);
    EXPECT_TRUE(back.request.timing.faultsByFrame.at(1).flippedParity);
    EXPECT_TRUE(back.request.timing.faultsByFrame.at(4).falseStop);
    EXPECT_EQ(back.request.timing.breakBits, 20u);
    EXPECT_TRUE(back.request.beginAtRight);
    EXPECT_EQ(back.screen, Screen::Scope);
    // Compared within a few ULPs because 20e-6 has no exact binary value; 1.5 and 12.5 are exact,
    // so plain equality holds for them.
    EXPECT_DOUBLE_EQ(back.scope.secondsPerDiv, 20e-6);
    EXPECT_EQ(back.scope.voltsPerDiv, 2);
    EXPECT_EQ(back.scope.triggerDiv, 1.5);
    EXPECT_EQ(back.scope.shiftDivs, 3);
    EXPECT_EQ(back.halfBitsShown, 80);
    EXPECT_EQ(back.firstHalfBit, 12.5);
    EXPECT_TRUE(back.presentation);
}

// Written by hand as a teacher would put one in a portal: the command's words.
TEST(LessonAddress, ReadsTheCommandsWords) {
    // Frames in inverser count from 1 and land at index 0: 1:6 flips data bit 6 of the first frame
    // and 2:P the parity of the second. stop counts whole bits, stored as half bits, so 2 gives 4,
    // and %20 decodes to a space.
    const ReadAddress read = readLessonAddress(
        "texte=Bonjour%20!&debit=9600&donnees=7&parite=paire&stop=2&niveaux=ttl&tension=3.3&"
        "recepteur=9615&inverser=1:6,2:P");
    ASSERT_EQ(read.message, "");
    EXPECT_EQ(read.state.text, "Bonjour !");
    EXPECT_EQ(read.state.request.format.stopHalfBits, 4);
    EXPECT_EQ(read.state.request.format.levels.kind, frame::LevelKind::Ttl);
    EXPECT_EQ(read.state.request.format.levels.volts, 3.3);
    EXPECT_EQ(read.state.receiverRate, 9615u);
    EXPECT_EQ(read.state.mismatchHundredths, 16); // 9615 / 9600 - 1 = +0,156 %
    EXPECT_EQ(read.state.request.timing.faultsByFrame.at(0).flippedData, 1 << 6);
    EXPECT_TRUE(read.state.request.timing.faultsByFrame.at(1).flippedParity);
}

TEST(LessonAddress, TheDefaultLessonIsOnlyItsText) {
    // The default writes only the version, first, and the text.
    EXPECT_EQ(lessonAddress(LessonState{}), "v=1&texte=Bonjour");
    // An empty address is not an error: it gives the default lesson and no message.
    const ReadAddress empty = readLessonAddress("");
    EXPECT_EQ(empty.message, "");
    EXPECT_EQ(empty.state.text, "Bonjour");
}

// A bad or old link: the default lesson, and a message that names what was wrong.
TEST(LessonAddress, ABadLinkGivesTheDefaultLessonAndSaysWhy) {
    // Each row pairs a bad address with a fragment the message must contain, so the wording around
    // the fragment may change freely.
    const struct {
        const char* address;
        const char* says;
    } cases[] = {
        {"texte=A&debit=0", "« debit » vaut « 0 », hors de 1 à 10000000"},
        {"texte=A&debit=96OO", "« debit » vaut « 96OO »"},
        {"texte=A&parite=paires", "« parite » ne prend pas la valeur « paires »"},
        {"texte=A&couleur=bleu", "« couleur » n'est pas un réglage de la page"},
        {"v=2&texte=A", "version plus récente"},
        {"texte=%E", "mal écrit"},
        {"texte", "« texte » n'a pas de valeur"},
        {"texte=A&inverser=3", "« inverser » attend trame:bit"},
        {"texte=A&inverser=1:9", "« inverser » vaut « 9 »"},
        {"texte=A&recepteur=20000&debit=9600", "à plus de 10 %"},
        {"texte=A&ecart=11", "« ecart » vaut « 11 »"},
        {"texte=A&donnees=4.5", "hors de 5 à 9"},
        {"texte=A&stop=3", "« stop » ne prend pas la valeur « 3 »"},
    };
    // recepteur=20000 before debit=9600 still fails: against 9600 it is 108 % too fast, while
    // against the default 19200 it would be only 4.2 % and pass, so the 10 % check runs after
    // every key is read; donnees=4.5 is refused as out of range, not as badly written.
    for (const auto& c : cases) {
        const ReadAddress read = readLessonAddress(c.address);
        EXPECT_NE(read.message.find(c.says), std::string::npos) << c.address << " : " << read.message;
        // rfind from position 0 tests only whether the message begins with the prefix.
        EXPECT_EQ(read.message.rfind("Ce lien ne se lit pas : ", 0), 0u) << read.message;
        // Even texte=A, read before the fault, is dropped: a bad link keeps nothing of what it
        // carried.
        EXPECT_EQ(read.state.text, "Bonjour") << c.address;
        EXPECT_EQ(read.state.request.format.bitRate, 19200u) << c.address;
    }
}

} // namespace
} // namespace quarnel::lesson
