// The VCD and CSV of one frame worked by hand, and numbers that the process locale cannot
// change.
#include "french_locale.h"
#include "line_writers.h"

#include <clocale>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace quarnel::frame {
namespace {

// 'U' = 0x55 at 1 Mbit/s, 8N1: a bit is 1000 ns; LSB first the data alternate 1 0 1 0 ...
FrameFormat oneMegabit8N1() {
    FrameFormat format;
    format.bitRate = 1'000'000;
    format.parity = Parity::None;
    return format;
}

TEST(Vcd, EdgesOfOneFrameAndTheLastTimeStamp) {
    std::ostringstream out;
    const std::uint16_t values[] = {0x55};
    writeVcd(out, values, oneMegabit8N1(), LineTiming{}, "U");
    const std::string text = out.str();
    const std::string body = text.substr(text.find("$enddefinitions $end\n") + 21);
    EXPECT_NE(text.find("$timescale 10 ns $end"), std::string::npos);
    EXPECT_NE(text.find("$var wire 1 ! TxD $end"), std::string::npos);
    EXPECT_NE(text.find("$var real 64 \" V_ligne $end"), std::string::npos);
    // In units of 10 ns, a bit is 100: idle 2 bits, start at 200, b0 = 1 at 300 ... b7 = 0
    // at 1000, stop at 1100, end at 1400.
    std::string expected = "#0\n$dumpvars\n1!\nr-5 \"\n$end\n#200\n0!\nr5 \"\n";
    for (int t = 3; t <= 11; ++t)
        expected += "#" + std::to_string(t * 100) + (t % 2 ? "\n1!\nr-5 \"\n" : "\n0!\nr5 \"\n");
    expected += "#1400\n";
    EXPECT_EQ(body, expected);
}

// One unit per sample in PulseView: 100 to 999 a bit, worked from each rate's bit time.
TEST(Vcd, TimescaleGivesHundredToAThousandUnitsABit) {
    const struct {
        std::uint32_t rate;
        const char* unit;
    } cases[] = {
        {1, "10 ms"},         // 1 s a bit: 100 units
        {300, "10 us"},       // 3333 us: 333
        {9600, "1 us"},       // 104.2 us: 104
        {19200, "100 ns"},    // 52.08 us: 520
        {115200, "10 ns"},    // 8.68 us: 868
        {1'000'000, "10 ns"}, // 1 us: 100
        {1'000'001, "1 ns"},  // 999.999 ns: 999
        {10'000'000, "1 ns"}, // 100 ns: 100
    };
    for (const auto& c : cases) {
        FrameFormat format = oneMegabit8N1();
        format.bitRate = c.rate;
        std::ostringstream out;
        const std::uint16_t values[] = {0x55};
        writeVcd(out, values, format, LineTiming{}, "");
        EXPECT_NE(out.str().find(std::string("$timescale ") + c.unit + " $end"), std::string::npos)
            << c.rate << " bit/s";
    }
}

// GTKWave takes a byte of 0x80 or more in the header for the end of the file.
TEST(Vcd, HeaderIsAscii) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"8 bits de données, parité paire", "8 bits de donnees, parite paire"},
        {"Ça, œuvre à 5 €", "Ca, ?uvre a 5 ?"},
        {"ligne\ncoupée", "ligne coupee"},
        {"\xC3", "?"}, // a character cut short
        {"a\x80\xFF"
         "b",
         "a??b"}, // stray bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(asciiFolded(c.text), c.folded) << c.text;
    std::ostringstream out;
    const std::uint16_t values[] = {0x55};
    writeVcd(out, values, oneMegabit8N1(), LineTiming{}, "parité « impaire »");
    for (unsigned char byte : out.str())
        ASSERT_LT(byte, 0x80);
}

// The size a file would have, worked out before writing it, against the bytes written: never
// below them, and close enough to be the figure a refusal quotes.
TEST(OutputSize, BoundsTheBytesWritten) {
    const struct {
        const char* name;
        std::uint32_t rate;
        Parity parity;
        int stopHalfBits;
        LineLevels levels;
        std::uint32_t pause;
        std::uint64_t sampleRate;
        std::string text;
    } cases[] = {
        {"alternating_8N1", 1'000'000, Parity::None, 2, {}, 0, 3'000'000, std::string(300, 'U')},
        {"letters_8E1_ttl_3.3",
         19200,
         Parity::Even,
         2,
         {LevelKind::Ttl, 3.3},
         0,
         1'920'000,
         "Bonjour"},
        {"slow_with_pauses", 300, Parity::Odd, 4, {LevelKind::Rs232, 12.5}, 40, 30'000, "ab"},
        {"one_and_a_half_stop", 115200, Parity::Mark, 3, {}, 0, 11'520'000, std::string(50, '\0')},
    };
    for (const auto& c : cases) {
        FrameFormat format;
        format.bitRate = c.rate;
        format.parity = c.parity;
        format.stopHalfBits = c.stopHalfBits;
        format.levels = c.levels;
        LineTiming timing;
        timing.pause = c.pause;
        const std::vector<std::uint16_t> values(c.text.begin(), c.text.end());
        std::ostringstream vcd;
        writeVcd(vcd, values, format, timing, describe(format));
        const std::uint64_t vcdBound = vcdBytesAtMost(values.size(), format, timing);
        EXPECT_GE(vcdBound, vcd.str().size()) << c.name;
        // The bound takes an edge at every bit: a text of alternating bits comes near it.
        if (c.text[0] == 'U') {
            EXPECT_LE(vcdBound, vcd.str().size() * 11 / 10 + 512) << c.name;
        }
        std::ostringstream json;
        writeWaveJson(json, values, format, timing, describe(format));
        EXPECT_GE(waveJsonBytesAtMost(values.size(), format, timing), json.str().size()) << c.name;
        for (CsvDialect dialect : {CsvDialect::Point, CsvDialect::French}) {
            std::ostringstream csv;
            writeCsv(csv, values, format, timing, c.sampleRate, dialect);
            const std::uint64_t csvBound =
                csvBytesAtMost(values.size(), format, timing, c.sampleRate, dialect);
            EXPECT_GE(csvBound, csv.str().size()) << c.name;
            EXPECT_LE(csvBound, csv.str().size() * 11 / 10 + 64) << c.name;
        }
        // A physical line writes a voltage at every sample: its bounds hold with noise too.
        PhysicalLine line;
        line.edge = 0.5;
        line.cableMicroseconds = 0.2;
        line.noiseVolts = 2;
        std::ostringstream physicalVcd;
        writeVcd(physicalVcd, values, format, timing, describe(format), line);
        EXPECT_GE(vcdBytesAtMost(values.size(), format, timing, line), physicalVcd.str().size())
            << c.name;
        std::ostringstream physicalCsv;
        writeCsv(physicalCsv, values, format, timing, c.sampleRate, CsvDialect::French, line);
        EXPECT_GE(
            csvBytesAtMost(values.size(), format, timing, c.sampleRate, CsvDialect::French, line),
            physicalCsv.str().size())
            << c.name;
    }
}

// Sixteen megabytes of text at 1 bit/s, long pauses and the highest sample rate: more rows than
// 64 bits count, and the bound says so rather than wrapping round to a small figure.
TEST(OutputSize, SaturatesRatherThanWrapping) {
    FrameFormat format;
    format.bitRate = 1;
    LineTiming timing;
    timing.pause = kMaxPause;
    EXPECT_EQ(csvBytesAtMost(16u << 20, format, timing, 4'000'000'000ull, CsvDialect::French),
              std::numeric_limits<std::uint64_t>::max());
}

TEST(Csv, SamplesOfOneFrame) {
    std::ostringstream out;
    const std::uint16_t values[] = {0x55};
    // Two samples a bit: at 0, 0.5, 1 ... 13.5 µs.
    writeCsv(out, values, oneMegabit8N1(), LineTiming{}, 2'000'000, CsvDialect::Point);
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line))
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 1u + 28u);
    EXPECT_EQ(rows[0], "temps (s),tension (V),TxD");
    EXPECT_EQ(rows[1], "0.000000000,-5,1");
    EXPECT_EQ(rows[4], "0.000001500,-5,1");
    EXPECT_EQ(rows[5], "0.000002000,5,0");  // the start bit
    EXPECT_EQ(rows[7], "0.000003000,-5,1"); // b0
    EXPECT_EQ(rows[28], "0.000013500,-5,1");
}

// Qt sets the C locale from the environment: a French one must not reach the files.
TEST(Csv, FrenchDialectWhateverTheProcessLocale) {
    std::string why;
    ASSERT_TRUE(test::useFrenchLocale(why)) << why;
    FrameFormat format = oneMegabit8N1();
    format.levels = {LevelKind::Ttl, 3.3};
    const std::uint16_t values[] = {0x55};
    std::ostringstream point;
    std::ostringstream comma;
    writeCsv(point, values, format, LineTiming{}, 2'000'000, CsvDialect::Point);
    writeCsv(comma, values, format, LineTiming{}, 2'000'000, CsvDialect::French);
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(point.str().find("\n0.000002500,0,0\n0.000003000,3.3,1\n"), std::string::npos);
    // Every French field quoted, the header's too: a spreadsheet that also splits on commas
    // keeps 3,3 whole.
    const std::string text = comma.str();
    const std::string head =
        "\"temps (s)\";\"tension (V)\";\"TxD\"\n\"0,000000000\";\"3,3\";\"1\"\n";
    const std::string tail = "\n\"0,000013500\";\"3,3\";\"1\"\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("\n\"0,000002500\";\"0\";\"0\"\n\"0,000003000\";\"3,3\";\"1\"\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// The text between `begin` (found after `from`) and the next `end`, or "" when absent.
std::string textBetween(const std::string& text, const std::string& begin, const std::string& end,
                        std::size_t from = 0) {
    const std::size_t start = text.find(begin, from);
    if (start == std::string::npos)
        return "";
    const std::size_t stop = text.find(end, start + begin.size());
    return text.substr(start + begin.size(), stop - start - begin.size());
}

// Each lane worked by hand from the bits: '.' wherever the line or the cell goes on, so that
// WaveDrom draws no notch between equal bits, 1.5 stop bits as three half bits, a break and
// the idle after it as one quiet stretch in the frame lane.
TEST(WaveJson, LanesWorkedByHand) {
    const struct {
        const char* name;
        std::vector<std::uint16_t> values;
        int stopHalfBits;
        LineTiming timing;
        std::vector<std::string> labels;
        const char* txd;
        const char* bits;
        const char* bitNames;
        const char* frames;
        const char* frameNames;
    } cases[] = {
        // '"' = 0x22 and '\' = 0x5C, LSB first 0 1 0 0 0 1 0 0 and 0 0 1 1 1 0 1 0; a pause of
        // 3 bits between them, a break of 4 after.
        {"pause and break",
         {0x22, 0x5C},
         2,
         LineTiming{2, 2, 3, 4, {}, kNoFrame, {}},
         {"« \" » 0x22", "« \\ » 0x5C"},
         "1.0.10..10.1...0..1..01010...1.",
         "=.3222222223=..3222222223=...=.",
         R"("Repos","Start","b0","b1","b2","b3","b4","b5","b6","b7","Stop","Repos","Start","b0",)"
         R"("b1","b2","b3","b4","b5","b6","b7","Stop","Break","Repos")",
         "z.5.........z..5.........z.....",
         R"("« \" » 0x22","« \\ » 0x5C")"},
        // 'U' = 0x55 with 1.5 stop bits: a character per half bit; no label, so its code.
        {"1.5 stop bits",
         {0x55},
         3,
         LineTiming{},
         {},
         "1...0.1.0.1.0.1.0.1.0.1......",
         "=...3.2.2.2.2.2.2.2.2.3..=...",
         R"("Repos","Start","b0","b1","b2","b3","b4","b5","b6","b7","Stop","Repos")",
         "z...5....................z...",
         R"("0x55")"},
        // Two frames back to back: two cells, not one.
        {"no pause",
         {0x55, 0x55},
         2,
         LineTiming{},
         {"U", "U"},
         "1.01010101010101010101..",
         "=.32222222233222222223=.",
         nullptr,
         "z.5.........5.........z.",
         R"("U","U")"},
    };
    for (const auto& c : cases) {
        FrameFormat format = oneMegabit8N1();
        format.stopHalfBits = c.stopHalfBits;
        std::ostringstream out;
        writeWaveJson(out, c.values, format, c.timing, "t", c.labels);
        const std::string text = out.str();
        EXPECT_EQ(textBetween(text, R"({"name":"TxD","wave":")", "\""), c.txd) << c.name;
        EXPECT_EQ(textBetween(text, R"({"name":"bits","wave":")", "\""), c.bits) << c.name;
        if (c.bitNames) {
            EXPECT_EQ(textBetween(text, R"("data":[)", "]}"), c.bitNames) << c.name;
        }
        EXPECT_EQ(textBetween(text, R"({"name":"trames","wave":")", "\""), c.frames) << c.name;
        EXPECT_EQ(textBetween(text, R"("data":[)", "]}", text.find(R"("name":"trames")")),
                  c.frameNames)
            << c.name;
    }
}

// One 'U' in 8N1 (in 8N1.5 for the last row), 14 bits, at rates from 1 bit/s to 10 Mbit/s.
// Expected labels worked from the bit time: milliseconds from 1 ms a bit; decimals enough for
// 1 % of a bit, trailing zeros dropped; a label every 1, 2 or 5 bits as Helvetica's width of
// the last one (0.556 em a digit, 0.278 the point, at 14.67 px) plus 1 em needs, 40 px a bit
// (80 with half-bit characters); none at the line's end when wider than the 40 px margin
// WaveDrom leaves there.
TEST(WaveJson, TimeLabelsSpacedAndRoundedAtEveryRate) {
    const struct {
        std::uint32_t rate;
        int stopHalfBits;
        const char* unit;
        const char* first;
        const char* last;
    } cases[] = {
        // 1000 ms a bit; "14000" (40.8 px) is too wide for the line's end.
        {1, 2, "ms", "0 <b></b> 2000 <b></b> 4000 ", " 12000 <b></b> <b></b> "},
        // 3.3333 ms: 2 decimals; "46.67" is 36.7 px, with the em 51.4: two bits.
        {300, 2, "ms", "0 <b></b> 6.67 <b></b> 13.33 <b></b> 20 <b></b> 26.67 ",
         " 40 <b></b> 46.67 "},
        // 1 ms exactly: 2 decimals, all zero.
        {1000, 2, "ms", "0 <b></b> 2 <b></b> 4 ", " 12 <b></b> 14 "},
        // 999.001 µs: whole µs suffice; "13986" too wide for the end.
        {1001, 2, "µs", "0 <b></b> 1998 <b></b> 3996 ", " 11988 <b></b> <b></b> "},
        // 52.083 µs: "729" is 24.5 px, with the em 39.1: every bit.
        {19200, 2, "µs", "0 52 104 156 208 260 313 365 ", " 625 677 729 "},
        // 8.6806 µs: one decimal.
        {115200, 2, "µs",
         "0 <b></b> 17.4 <b></b> 34.7 <b></b> 52.1 <b></b> 69.4 <b></b> 86.8 <b></b> 104.2 ",
         " 104.2 <b></b> 121.5 "},
        // 0.1 µs: three decimals.
        {10'000'000, 2, "µs", "0 <b></b> 0.2 <b></b> 0.4 ", " 1.2 <b></b> 1.4 "},
        // Half-bit characters: a label every bit is every other character; 29 characters.
        {1'000'000, 3, "µs", "0 <b></b> 1 <b></b> 2 <b></b> 3 ", " 13 <b></b> 14 <b></b> "},
    };
    for (const auto& c : cases) {
        FrameFormat format = oneMegabit8N1();
        format.bitRate = c.rate;
        format.stopHalfBits = c.stopHalfBits;
        std::ostringstream out;
        const std::uint16_t values[] = {0x55};
        writeWaveJson(out, values, format, LineTiming{}, "t");
        const std::string text = out.str();
        const std::string tick = textBetween(text, R"("tick":")", "\"");
        EXPECT_EQ(tick.substr(0, std::string(c.first).size()), c.first) << c.rate;
        ASSERT_GE(tick.size(), std::string(c.last).size()) << c.rate;
        EXPECT_EQ(tick.substr(tick.size() - std::string(c.last).size()), c.last) << c.rate;
        // One label per boundary: 14 bits of 1 or 2 characters, and one more.
        std::size_t labels = 0;
        for (char ch : tick)
            labels += ch == ' ';
        EXPECT_EQ(labels, c.stopHalfBits == 3 ? 30u : 15u) << c.rate;
        EXPECT_NE(text.find(std::string(R"("foot":{"text":"temps en )") + c.unit + "\"}"),
                  std::string::npos)
            << c.rate;
    }
}

} // namespace
} // namespace quarnel::frame
