// Sound files read as 16-bit PCM: the WAVE shapes writers produce, the errors a broken file gives,
// and the Vorbis clips of the game's own set, read in pieces as music streams are.
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/media/SoundStream.h"
#include "engine/platform/Assets.h"

namespace {

// WAVE numbers are stored low byte first: 22050 is 0x5622 and is written as 22 56 00 00 in hex.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters without the ending NUL, so a tag must have at least four; "fmt "
// needs its trailing space.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// The defaults describe a plain 16-bit mono PCM file, so a case names only the fields in which it
// differs.
struct WaveShape {
    uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t dataLength = 0xDEAD;  // 0xDEAD: the real length
    bool extraChunk = false;       // a LIST chunk (odd length, padded) before the samples
};

// A WAVE file whose samples are `samples` (as 16-bit values, written at the shape's width).
std::vector<uint8_t> Wave(const WaveShape& w, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> data;
    for (int16_t s : samples) {
        // 8-bit WAVE samples are unsigned with silence at 128: 256 is stored as 129, 32512 as 255
        // and -32768 as 0. A width of 12 matches none of these branches, so that file has an empty
        // data chunk.
        if (w.bits == 8) data.push_back(static_cast<uint8_t>((s >> 8) + 128));
        if (w.bits == 24) data.push_back(0x5A);  // the low byte is dropped on reading
        if (w.bits >= 16) Put16(data, static_cast<uint16_t>(s));
    }
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The overall length stays 0 in each file built here, so the reader has to find its way by the
    // chunks and not by this field.
    Put32(b, 0);
    PutTag(b, "WAVE");
    if (w.extraChunk) {
        PutTag(b, "LIST");
        // The length says 3 though 4 bytes follow, as chunks are padded to an even size and the
        // padding is not counted. A reader that skips only 3 bytes misses the next tag.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    PutTag(b, "fmt ");
    const bool extensible = w.format == 0xFFFE;
    // The extensible form adds 24 bytes to the basic 16: a 2-byte size, then the 22 bytes it
    // announces, made up of 2 for the bits, 4 for the channel mask and 16 for the sub-format.
    Put32(b, extensible ? 40 : 16);
    Put16(b, w.format);
    Put16(b, w.channels);
    Put32(b, 22050);
    // Bytes per second, then bytes per frame: for 24-bit stereo these are 22050 * 2 * 24 / 8 =
    // 132300 and 6.
    Put32(b, 22050u * w.channels * w.bits / 8);
    Put16(b, static_cast<uint16_t>(w.channels * w.bits / 8));
    Put16(b, w.bits);
    if (extensible) {
        Put16(b, 22);
        Put16(b, w.bits);
        Put32(b, 0);
        Put16(b, 1);  // the sub-format's first two bytes: PCM
        b.insert(b.end(), 14, 0);
    }
    PutTag(b, "data");
    Put32(b, w.dataLength == 0xDEAD ? static_cast<uint32_t>(data.size()) : w.dataLength);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

}  // namespace

TEST(SoundStreamTest, WaveFilesOfEveryIntegerWidthReadBackTheirSamples) {
    // Each value is a multiple of 256, so it survives being stored in 8 bits, and six samples
    // divide evenly into mono or stereo frames.
    const std::vector<int16_t> samples = {0, 256, -256, 32512, -32768, 1024};
    struct Case {
        const char* what;
        WaveShape shape;
    };
    // In the last case the data chunk claims length 0 while samples follow; all six must still be
    // read.
    const Case cases[] = {
        {"16-bit mono", {}},
        {"8-bit", {.bits = 8}},
        {"24-bit stereo", {.channels = 2, .bits = 24}},
        {"extensible header", {.format = 0xFFFE}},
        {"a chunk of odd length before the samples", {.extraChunk = true}},
        {"a recording whose length was never filled in", {.dataLength = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = SoundStream::FromBytes(Wave(c.shape, samples), c.what);
        EXPECT_EQ(s->channels(), c.shape.channels);
        EXPECT_EQ(s->sampleRate(), 22050);
        ASSERT_EQ(s->frames(), samples.size() / c.shape.channels);
        EXPECT_THAT(s->ReadAll(), ::testing::ElementsAreArray(samples));
        // In pieces, then again from the start.
        s->Rewind();
        int16_t piece[4];
        // Read counts in frames, so this asks for 4 in mono and 2 in stereo; either way it fills
        // the four samples of piece.
        EXPECT_EQ(s->Read(piece, 4 / c.shape.channels), 4u / c.shape.channels);
        // Samples are interleaved, so index 1 is the second frame in mono and the second channel
        // of the first frame in stereo; both hold 256.
        EXPECT_EQ(piece[1], 256);
        s->Rewind();
        EXPECT_EQ(s->Read(piece, 1), 1u);
        EXPECT_EQ(piece[0], 0);
    }
}

TEST(SoundStreamTest, ABrokenFileIsRefusedSayingWhatIsWrong) {
    const std::vector<int16_t> samples = {1, 2, 3, 4};
    std::vector<uint8_t> noData = Wave({}, samples);
    // 12 bytes of RIFF header, 8 of chunk header and 16 of format make 36, so the cut falls just
    // before the "data" tag.
    noData.resize(36);  // ends after the format chunk
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"neither format", {'I', 'D', '3', 4, 0, 0}, "neither a WAVE nor an Ogg file"},
        {"float samples", Wave({.format = 3, .bits = 32}, samples), "format 3"},
        {"six channels", Wave({.channels = 6}, {1, 2, 3, 4, 5, 6}), "6 channels"},
        {"12-bit samples", Wave({.bits = 12}, samples), "12-bit"},
        {"no samples", noData, "no samples"},
        {"an Ogg page that is no Vorbis", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0}, "not a Vorbis stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // A plain try block is used because the message is checked as well: it must say what
            // is wrong and name the file. If nothing is thrown, the next line records the failure
            // and the loop goes on.
            SoundStream::FromBytes(c.bytes, "bad.wav");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.says));
            EXPECT_THAT(e.what(), ::testing::HasSubstr("bad.wav"));
        }
    }
    EXPECT_THROW(SoundStream::Open("/nonexistent/coin.wav"), std::runtime_error);
}

TEST(SoundStreamTest, TheSetsVorbisClipsReadInPiecesAsTheyDoWhole) {
    for (const char* name : {"fail.ogg", "music_menu.ogg"}) {
        SCOPED_TRACE(name);
        auto s = SoundStream::Open(Assets::PathOf(std::string("sounds/") + name));
        EXPECT_EQ(s->sampleRate(), 44100);
        EXPECT_GT(s->seconds(), 1.5);
        std::vector<int16_t> whole = s->ReadAll();
        // frames() counts one sample per channel as a single frame, so the sample total is frames
        // times channels.
        EXPECT_EQ(whole.size(), s->frames() * s->channels());
        s->Rewind();
        std::vector<int16_t> pieces, piece(8192 * s->channels());
        // Read returns the frames it delivered and 0 at the end. The last piece may be short, so
        // only n * channels samples are appended; the rest of the buffer still holds the piece
        // before.
        for (size_t n; (n = s->Read(piece.data(), 8192)) > 0;)
            pieces.insert(pieces.end(), piece.begin(), piece.begin() + static_cast<long>(n * s->channels()));
        EXPECT_EQ(pieces, whole);
        // Two silent decodes would also be equal, so the loudest sample must pass 3000 out of a
        // possible 32767.
        EXPECT_GT(*std::max_element(whole.begin(), whole.end()), 3000) << "decoded to silence";
    }
}
