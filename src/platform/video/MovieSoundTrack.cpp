#include "platform/video/MovieSoundTrack.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/system/LittleEndian.h"

namespace platform {
namespace {

/// Far more than any movie stores ahead of its pictures. It bounds what a few damaged bytes can unpack to.
constexpr uint64_t kMaxWindowFrames = 1 << 20;

}  // namespace

/// Endless, and silent outside the frames that it holds. The device's thread reads it with the mixer held, so nothing
/// that changes it while the mixer is held allocates or frees: the frame at `index` lives at `index` modulo the size of
/// a ring, and letting go of frames only moves the bounds. A ring that is too small is made larger while the mixer is
/// not held.
class MovieSoundTrack::Window final : public SampleSource {
public:
    explicit Window(uint32_t sampleRate) : sampleRate_(sampleRate) {}

    uint32_t SampleRate() const override { return sampleRate_; }
    uint64_t FrameCount() const override { return INT64_MAX; }
    // Before the start the difference wraps far past the length.
    StereoFrame Frame(uint64_t index) override {
        return index - start_ < length_ ? ring_[index & mask_] : StereoFrame();
    }

    /// The first frame held, or the one that the frames yet to be held start from.
    uint64_t Start() const { return start_; }

    /// A ring with room for `length` frames from the start when the present one has less, else none. It allocates, so
    /// the mixer must not be held.
    std::vector<StereoFrame> RingFor(uint64_t length) const {
        return length <= ring_.size() ? std::vector<StereoFrame>() : std::vector<StereoFrame>(std::bit_ceil(length));
    }
    /// Moves the frames held into `ring` and keeps that, leaving `ring` with the old storage, to be freed once the
    /// mixer is let go.
    void Use(std::vector<StereoFrame>& ring) {
        assert(std::has_single_bit(ring.size()) && ring.size() >= length_);
        const uint64_t mask = ring.size() - 1;
        for (uint64_t index = start_; index < start_ + length_; ++index) ring[index & mask] = ring_[index & mask_];
        ring_.swap(ring);
        mask_ = mask;
    }

    /// Holds silence up to `end`, where the next frame goes.
    void PadTo(uint64_t end) {
        assert(end >= start_ + length_ && end - start_ <= ring_.size());
        for (uint64_t index = start_ + length_; index < end; ++index) ring_[index & mask_] = StereoFrame();
        length_ = end - start_;
    }
    void Append(StereoFrame frame) {
        assert(length_ < ring_.size());
        ring_[(start_ + length_++) & mask_] = frame;
    }

    /// Lets go of the frames before `start`, which is later than the present one.
    void StartAt(uint64_t start) {
        length_ -= std::min(start - start_, length_);
        start_ = start;
    }
    void Clear() { start_ = length_ = 0; }

private:
    const uint32_t sampleRate_;
    /// Its size is a power of two, or none.
    std::vector<StereoFrame> ring_;
    uint64_t mask_ = 0;
    uint64_t start_ = 0;
    uint64_t length_ = 0;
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
    if (nextFrame_ <= window_->Start() || nextFrame_ - window_->Start() > kMaxWindowFrames) return;

    const uint8_t* samples = packet.data;
    AvPointer<AVFrame> unpacked;
    if (codec_) {
        unpacked = DecodePacket(*codec_, packet);
        if (!unpacked || static_cast<uint64_t>(unpacked->nb_samples) != count) return;
        samples = unpacked->data[0];
    }

    // Only the movie moves the window, so the room that it needs is known before the mixer is held. Declared first,
    // the old ring is freed after the lock is let go.
    std::vector<StereoFrame> ring = window_->RingFor(nextFrame_ - window_->Start());
    const auto lock = Mixer::Get()->Lock();
    if (!ring.empty()) window_->Use(ring);
    const uint64_t from = std::max(first, window_->Start());
    window_->PadTo(from);
    for (uint64_t frame = from; frame < nextFrame_; ++frame)
        window_->Append(DecodeFrame(format_, samples + (frame - first) * frameSize));
}

void MovieSoundTrack::DropBefore(int64_t time) {
    const uint64_t start = FrameAt(time);
    if (start <= window_->Start()) return;
    const auto lock = Mixer::Get()->Lock();
    window_->StartAt(start);
}

void MovieSoundTrack::Rewind() {
    const auto lock = Mixer::Get()->Lock();
    window_->Clear();
    nextFrame_ = 0;
}

void MovieSoundTrack::PlayFrom(int64_t time) {
    voice_.SetPosition(FrameAt(time));
    voice_.Play();
}

uint64_t MovieSoundTrack::FrameAt(int64_t time) const { return av_rescale(time, format_.sampleRate, 1'000'000); }

}  // namespace platform
