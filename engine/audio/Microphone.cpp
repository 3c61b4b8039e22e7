/*
 * Records from named devices into clips shared with the caller. Start opens the source and makes
 * the clip, and samples move from source to clip only when IsRecording or GetPosition is called. A
 * recording that fills up without looping closes its source but keeps its clip and position until
 * End, Clear or a new Start.
 */
#include "engine/audio/Microphone.h"

#include <algorithm>
#include <stdexcept>

namespace engine::audio {
namespace {

struct Device {
    std::unique_ptr<MicrophoneSource> source;
    std::shared_ptr<RecordingClip> clip;
    bool loop = false;
    bool full = false;  // a clip that filled up without looping: it hears no more
    size_t position = 0;
    std::vector<float> heard;
};

std::vector<Device>& AllDevices() {
    static std::vector<Device> devices;
    return devices;
}

// The pointer leads into the vector, so it holds only until a device is added or the list is
// cleared.
Device* Lookup(const std::string& name) {
    auto& all = AllDevices();
    if (all.empty()) return nullptr;
    if (name.empty()) return &all.front();
    for (auto& d : all)
        if (d.source->Name() == name) return &d;
    return nullptr;
}

void Finish(Device& d) {
    if (!d.clip) return;
    // Pull has already closed the source of a full clip, so it is not closed twice.
    if (!d.full) d.source->Close();
    // Drops only the device's share; a caller still holding the clip keeps its samples.
    d.clip.reset();
    d.full = false;
    d.position = 0;
}

// Pulls what the device heard into the clip.
void Pull(Device& d) {
    if (!d.clip || d.full) return;
    d.heard.clear();
    d.source->Read(d.heard);
    RecordingClip& clip = *d.clip;
    for (float s : d.heard) {
        // Wraps just before a write, so a looping position can rest at the clip's length between
        // pulls. With 4 samples, position 3 and 3 heard, looping writes 3, 0, 1 and ends at 2;
        // otherwise one is written and two are dropped.
        if (d.position >= clip.Length()) {
            if (!d.loop) break;
            d.position = 0;
        }
        clip.Set(d.position++, s);
    }
    // A full clip that does not loop stops hearing; its samples stay readable until the
    // recording is ended, so a time-out can still send them.
    if (!d.loop && d.position >= clip.Length()) {
        d.source->Close();
        d.full = true;
    }
}

}  // namespace

std::vector<float> RecordingClip::GetData(size_t offset, size_t count) const {
    std::vector<float> out;
    if (_samples.empty()) return out;
    out.reserve(count);
    // Wraps by index: offset 6, count 4 in a clip of 8 reads 6, 7, 0, 1.
    for (size_t i = 0; i < count; ++i) out.push_back(_samples[(offset + i) % _samples.size()]);
    return out;
}

void Microphone::Install(std::unique_ptr<MicrophoneSource> source) {
    if (!source) throw std::invalid_argument("microphone: no source");
    Device device;
    device.source = std::move(source);
    AllDevices().push_back(std::move(device));
}

void Microphone::Clear() {
    for (auto& d : AllDevices()) Finish(d);
    AllDevices().clear();
}

std::vector<std::string> Microphone::Devices() {
    std::vector<std::string> names;
    for (const auto& d : AllDevices()) names.push_back(d.source->Name());
    return names;
}

MicrophoneSource* Microphone::Find(const std::string& device) {
    Device* d = Lookup(device);
    return d ? d->source.get() : nullptr;
}

std::shared_ptr<RecordingClip> Microphone::Start(const std::string& device, bool loop,
                                                 int lengthSec, int frequency) {
    Device* d = Lookup(device);
    if (!d || lengthSec < 1 || frequency < 1) return nullptr;
    // Bad arguments leave a running recording alone, but from here on it is ended, even if opening
    // then fails.
    Finish(*d);
    if (!d->source->Open(frequency)) return nullptr;
    d->clip = std::make_shared<RecordingClip>(size_t(lengthSec) * size_t(frequency), frequency);
    d->loop = loop;
    d->position = 0;
    return d->clip;
}

void Microphone::End(const std::string& device) {
    if (Device* d = Lookup(device)) Finish(*d);
}

bool Microphone::IsRecording(const std::string& device) {
    Device* d = Lookup(device);
    if (!d) return false;
    // Pulling first matters, as this may be what fills the clip and ends the recording.
    Pull(*d);
    return d->clip != nullptr && !d->full;
}

size_t Microphone::GetPosition(const std::string& device) {
    Device* d = Lookup(device);
    if (!d) return 0;
    Pull(*d);
    return d->position;
}

}  // namespace engine::audio
