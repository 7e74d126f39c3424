#include "platform/video/MovieSoundTrack.h"

#include <algorithm>
#include <deque>

#include "platform/audio/Mixer.h"
#include "platform/system/LittleEndian.h"

namespace platform {
namespace {

/// Far more than any movie stores ahead of its pictures. It bounds what a few damaged bytes can unpack to.
constexpr uint64_t kMaxWindowFrames = 1 << 20;

}  // namespace

/// Endless, and silent outside the frames that it holds. Changed only under the mixer's lock.
class MovieSoundTrack::Window final : public SampleSource {
public:
    explicit Window(uint32_t sampleRate) : sampleRate_(sampleRate) {}

    uint32_t SampleRate() const override { return sampleRate_; }
    uint64_t FrameCount() const override { return INT64_MAX; }
    StereoFrame Frame(uint64_t index) override {
        return index >= start && index - start < frames.size() ? frames[index - start] : StereoFrame();
    }

    uint64_t start = 0;
    std::deque<StereoFrame> frames;

private:
    const uint32_t sampleRate_;
};

std::unique_ptr<MovieSoundTrack> MovieSoundTrack::Open(const AVStream& stream) {
    const AVCodecParameters& parameters = *stream.codecpar;
    const WaveFormat format{.sampleRate = static_cast<uint32_t>(parameters.sample_rate),
                            .bitsPerSample = static_cast<uint16_t>(parameters.bits_per_coded_sample),
                            .channels = static_cast<uint16_t>(parameters.ch_layout.nb_channels)};
    if (!format.IsPlayable()) return nullptr;

    AvPointer<AVCodecContext> codec;
    if (parameters.codec_id == AV_CODEC_ID_SMACKAUDIO) {
        codec = MakeDecoder(stream);
        if (!codec || avcodec_open2(codec.get(), nullptr, nullptr) < 0) return nullptr;
    } else if (parameters.codec_id != AV_CODEC_ID_PCM_U8 && parameters.codec_id != AV_CODEC_ID_PCM_S16LE) {
        return nullptr;
    }
    return std::unique_ptr<MovieSoundTrack>(new MovieSoundTrack(format, std::move(codec)));
}

MovieSoundTrack::MovieSoundTrack(const WaveFormat& format, AvPointer<AVCodecContext> codec)
    : format_(format),
      codec_(std::move(codec)),
      window_(std::make_shared<Window>(format.sampleRate)),
      voice_(window_, Voice::Level::UnderMasterVolume) {}

void MovieSoundTrack::Add(const AVPacket& packet) {
    // Packed samples start with the size that they unpack to.
    const std::span bytes(packet.data, static_cast<size_t>(packet.size));
    if (codec_ && bytes.size() < sizeof(uint32_t)) return;
    const size_t frameSize = format_.BytesPerFrame();
    const uint64_t count = (codec_ ? LoadLittleEndian<uint32_t>(bytes) : bytes.size()) / frameSize;
    if (count > kMaxWindowFrames) return;
    const uint64_t first = nextFrame_;
    nextFrame_ += count;
    if (nextFrame_ <= window_->start || nextFrame_ - window_->start > kMaxWindowFrames) return;

    const uint8_t* samples = packet.data;
    AvPointer<AVFrame> unpacked;
    if (codec_) {
        unpacked = DecodePacket(*codec_, packet);
        if (!unpacked || static_cast<uint64_t>(unpacked->nb_samples) != count) return;
        samples = unpacked->data[0];
    }

    const auto lock = Mixer::Get()->Lock();
    const uint64_t from = std::max(first, window_->start);
    window_->frames.resize(from - window_->start);
    for (uint64_t frame = from; frame < nextFrame_; ++frame)
        window_->frames.push_back(DecodeFrame(format_, samples + (frame - first) * frameSize));
}

void MovieSoundTrack::DropBefore(int64_t time) {
    const uint64_t start = FrameAt(time);
    if (start <= window_->start) return;
    const auto lock = Mixer::Get()->Lock();
    auto& frames = window_->frames;
    const auto count = static_cast<ptrdiff_t>(std::min<uint64_t>(start - window_->start, frames.size()));
    frames.erase(frames.begin(), frames.begin() + count);
    window_->start = start;
}

void MovieSoundTrack::Rewind() {
    const auto lock = Mixer::Get()->Lock();
    window_->frames.clear();
    window_->start = 0;
    nextFrame_ = 0;
}

void MovieSoundTrack::PlayFrom(int64_t time) {
    voice_.SetPosition(FrameAt(time));
    voice_.Play();
}

uint64_t MovieSoundTrack::FrameAt(int64_t time) const { return av_rescale(time, format_.sampleRate, 1'000'000); }

}  // namespace platform
