/*
 * Feeds a given sound into a recording at the pace of engine time. Hear keeps the sound at its own
 * rate, Convert derives the copy at the recording's frequency, and Read hands out as many samples
 * as the time since Open calls for, with zeros once the sound has ended.
 */
#include "engine/audio/VirtualMicrophone.h"

#include <cmath>

#include "engine/audio/WavDecoder.h"
#include "engine/base/Time.h"

namespace engine::audio {

VirtualMicrophone::VirtualMicrophone(std::string name) : _name(std::move(name)) {}

void VirtualMicrophone::HearFile(const std::filesystem::path& wav) {
    const PcmSound sound = WavDecoder::Load(wav);
    Hear(WavDecoder::MonoAt(sound, sound.sampleRate), sound.sampleRate);
}

void VirtualMicrophone::Hear(std::vector<float> mono, int sampleRate) {
    _sound = std::move(mono);
    _soundRate = sampleRate;
    if (!_open) return;
    std::vector<float> due;
    Read(due);  // what was due until now was heard from the old sound
    // Read has just moved the older pending samples into `due`, so putting it back keeps the order
    // and repeats nothing.
    _pending.insert(_pending.end(), due.begin(), due.end());
    // Half a second into an 8000 Hz recording _given is 4000, and sample 0 of the new sound
    // becomes sample 4000 of the recording.
    _soundFrom = _given;
    Convert();
}

void VirtualMicrophone::Convert() {
    _heard = WavDecoder::MonoAt(PcmSound{_soundRate, 1, _sound}, _frequency);
}

bool VirtualMicrophone::Open(int frequency) {
    _frequency = frequency;
    _open = true;
    _openedAt = Time::Seconds();
    _given = 0;
    _soundFrom = 0;
    _pending.clear();
    Convert();
    return true;
}

void VirtualMicrophone::Read(std::vector<float>& out) {
    if (!_open) return;
    out.insert(out.end(), _pending.begin(), _pending.end());
    _pending.clear();
    const double elapsed = Time::Seconds() - _openedAt;
    // The nanosecond absorbs the rounding of summed frame times.
    const size_t due = elapsed > 0 ? size_t(std::floor(elapsed * _frequency + 1e-6)) : 0;
    for (; _given < due; ++_given) {
        const size_t i = _given - _soundFrom;
        out.push_back(i < _heard.size() ? _heard[i] : 0.0f);
    }
}

}  // namespace engine::audio
