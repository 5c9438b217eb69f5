// A graph is built by DirectShow for the whole file; only its video renderer is swapped for ours, connected directly
// to the pin that fed it, so the file plays as the system would play it.
#include "media/player/media.h"

#include <windows.h>

#include <d3d9.h>
#include <dshow.h>

#include <string>
#include <utility>

#include "core/diag/log.h"
#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"
#include "core/objects/handle.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/bitmap/texture.h"
#include "gfx/draw/video_texture.h"
#include "media/player/frame_copy.h"
#include "media/player/texture_renderer.h"
#include "media/sound/device.h"
#include "platform/com_ptr.h"

namespace tesmar {
namespace {

constexpr UINT kMediaEventMessage = 0x1528;
constexpr int kVideoBits = 24;

/// A record with what the engine's side needs beside it.
struct Stream {
    MediaRecord record{};
    BMAP* target = nullptr;
    bool own_video_texture = false;  ///< plays into the engine's video texture, which it made
    VideoFrame frame;
};

struct Media {
    Stream* first = nullptr;
    uint32_t counter = 0;
    var applied_midi_vol = -1;
} media;

Stream* Find(uint32_t handle) {
    for (Stream* stream = media.first; stream; stream = reinterpret_cast<Stream*>(stream->record.next)) {
        if (stream->record.handle == handle) return stream;
    }
    return nullptr;
}

void Link(Stream* stream) {
    stream->record.next = media.first ? &media.first->record : nullptr;
    media.first = stream;
}

void Unlink(Stream* stream) {
    for (Stream** place = &media.first; *place; place = reinterpret_cast<Stream**>(&(*place)->record.next)) {
        if (*place == stream) {
            *place = reinterpret_cast<Stream*>(stream->record.next);
            return;
        }
    }
}

IDirect3DTexture9* TextureOf(Stream& stream, int width, int height) {
    if (stream.target) return Bmap_GetPlainTexture(stream.target);
    return VideoTex_Create(width, height, kVideoBits);
}

/// Whether the stream has a texture of a format that frames can be copied into.
bool AcceptVideo(void* context, int width, int height) {
    auto& stream = *static_cast<Stream*>(context);
    IDirect3DTexture9* texture = TextureOf(stream, width, height);
    if (!texture) return false;
    stream.own_video_texture = !stream.target;
    D3DSURFACE_DESC description{};
    return SUCCEEDED(texture->GetLevelDesc(0, &description)) && Frame_IsCopyableFormat(description.Format);
}

void Release(Stream& stream) {
    MediaRecord& record = stream.record;
    if (record.control) record.control->Stop();
    ReleaseAndClear(record.control);
    if (record.events) record.events->SetNotifyWindow(0, 0, 0);
    ReleaseAndClear(record.events);
    ReleaseAndClear(record.position);
    ReleaseAndClear(record.audio);
    ReleaseAndClear(record.graph);  // the graph holds the renderer, and frees it with itself
    if (std::exchange(stream.own_video_texture, false)) VideoTex_Release();
    TextureRenderer_Release(std::exchange(record.renderer, nullptr));
}

void Free(Stream* stream) {
    Unlink(stream);
    Release(*stream);
    delete stream;
}

template <class Interface>
Interface* Query(IUnknown* object, REFIID id) {
    void* found = nullptr;
    return object && SUCCEEDED(object->QueryInterface(id, &found)) ? static_cast<Interface*>(found) : nullptr;
}

/// Counts the pins of a filter by direction.
void CountPins(IBaseFilter* filter, int& inputs, int& outputs) {
    inputs = outputs = 0;
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(pins.Put()))) return;
    for (ComPtr<IPin> pin; pins->Next(1, pin.Put(), nullptr) == S_OK;) {
        PIN_DIRECTION direction;
        if (SUCCEEDED(pin->QueryDirection(&direction))) ++(direction == PINDIR_INPUT ? inputs : outputs);
    }
}

ComPtr<IPin> FirstPin(IBaseFilter* filter, PIN_DIRECTION wanted) {
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(pins.Put()))) return nullptr;
    for (ComPtr<IPin> pin; pins->Next(1, pin.Put(), nullptr) == S_OK;) {
        PIN_DIRECTION direction;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted) return pin;
    }
    return nullptr;
}

bool InputHasMajorType(IBaseFilter* filter, const GUID& major) {
    const ComPtr<IPin> pin = FirstPin(filter, PINDIR_INPUT);
    AM_MEDIA_TYPE type{};
    if (!pin || FAILED(pin->ConnectionMediaType(&type))) return false;
    if (type.pbFormat) CoTaskMemFree(type.pbFormat);
    if (type.pUnk) type.pUnk->Release();
    return type.majortype == major;
}

/// The graph's renderer of a major type: a filter with one input, no output, and that type on its connection.
ComPtr<IBaseFilter> FindRenderer(IGraphBuilder* graph, const GUID& major) {
    ComPtr<IEnumFilters> filters;
    if (FAILED(graph->EnumFilters(filters.Put()))) return nullptr;
    for (ComPtr<IBaseFilter> filter; filters->Next(1, filter.Put(), nullptr) == S_OK;) {
        int inputs = 0, outputs = 0;
        CountPins(filter.Get(), inputs, outputs);
        if (inputs == 1 && outputs == 0 && InputHasMajorType(filter.Get(), major)) return filter;
    }
    return nullptr;
}

/// Ends the other streams that write into the same texture as this one will.
void FreeRivals(const Stream& stream) {
    for (Stream* other = media.first; other;) {
        Stream* next = reinterpret_cast<Stream*>(other->record.next);
        if (other != &stream && (stream.target ? other->target == stream.target : other->own_video_texture))
            Free(other);
        other = next;
    }
}

/// Puts the texture renderer where the graph's video renderer was.
bool ReplaceVideoRenderer(Stream& stream, IBaseFilter* renderer) {
    IGraphBuilder* graph = stream.record.graph;
    const ComPtr<IPin> input = FirstPin(renderer, PINDIR_INPUT);
    ComPtr<IPin> upstream;
    if (!input || FAILED(input->ConnectedTo(upstream.Put()))) return false;
    graph->Disconnect(upstream.Get());
    graph->Disconnect(input.Get());
    graph->RemoveFilter(renderer);

    FreeRivals(stream);
    stream.record.renderer = TextureRenderer_Create(AcceptVideo, &stream);
    IBaseFilter* ours = TextureRenderer_Filter(stream.record.renderer);
    ComPtr<IPin> our_pin;
    return SUCCEEDED(graph->AddFilter(ours, L"TextureRenderer")) && SUCCEEDED(ours->FindPin(L"In", our_pin.Put())) &&
           SUCCEEDED(graph->ConnectDirect(upstream.Get(), our_pin.Get(), nullptr));
}

struct BuildJob {
    ComPtr<IGraphBuilder> graph;
    std::wstring name;
    HRESULT result = E_FAIL;
};

DWORD WINAPI BuildGraph(void* parameter) {
    auto* job = static_cast<BuildJob*>(parameter);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    job->result = job->graph->RenderFile(job->name.c_str(), nullptr);
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

/// Has the graph built for a file on a thread of its own: a forged file can keep the system's parser busy for ever,
/// and the game must go on. A thread that does not come back keeps its job and its reference to the graph.
bool RenderWithinTime(IGraphBuilder* graph, const wchar_t* name) {
    constexpr DWORD kLongestBuild = 20000;  // the first file of a run may take seconds to find its filters
    auto* job = new BuildJob{ComPtr<IGraphBuilder>::Share(graph), name};
    const HANDLE thread = CreateThread(nullptr, 0, BuildGraph, job, 0, nullptr);
    if (!thread) {
        delete job;
        return false;
    }
    const bool finished = WaitForSingleObject(thread, kLongestBuild) == WAIT_OBJECT_0;
    CloseHandle(thread);
    if (!finished) return false;
    const HRESULT result = job->result;
    delete job;
    return SUCCEEDED(result);
}

bool OpenGraph(Stream& stream, const char* file, var volume) {
    MediaRecord& record = stream.record;
    wchar_t wide[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, file, -1, wide, MAX_PATH)) return false;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&record.graph))) ||
        !RenderWithinTime(record.graph, wide)) {
        return false;
    }
    if (const ComPtr<IBaseFilter> video = FindRenderer(record.graph, MEDIATYPE_Video)) {
        if (!ReplaceVideoRenderer(stream, video.Get())) return false;
        const bool audio = volume != 0 && FindRenderer(record.graph, MEDIATYPE_Audio);
        TextureRenderer_SetHasSound(record.renderer, audio);
        Diag_Printf(audio ? "\n%s video/audio opened" : "\n%s video opened", file);
    } else {
        Diag_Printf("\n%s audio opened", file);
    }
    record.control = Query<IMediaControl>(record.graph, IID_IMediaControl);
    record.position = Query<IMediaPosition>(record.graph, IID_IMediaPosition);
    record.events = Query<IMediaEventEx>(record.graph, IID_IMediaEventEx);
    record.audio = Query<IBasicAudio>(record.graph, IID_IBasicAudio);
    if (!record.control || !record.position || !record.events) return false;
    // A silent video has no audio renderer to take the volume, which is no failure.
    if (record.audio) record.audio->put_Volume(Snd_PercentToAttenuation(volume, ev::midi_vol));
    if (record.loop) record.events->SetNotifyWindow(reinterpret_cast<OAHWND>(engine.hWnd), kMediaEventMessage, 0);
    return SUCCEEDED(record.control->Run());
}

/// Handles a stream's pending events. False when it has ended and is freed.
bool HandleEvents(Stream* stream) {
    MediaRecord& record = stream->record;
    long code = 0;
    LONG_PTR first = 0, second = 0;
    while (record.events && SUCCEEDED(record.events->GetEvent(&code, &first, &second, 0))) {
        record.events->FreeEventParams(code, first, second);
        if (code != EC_COMPLETE) continue;
        if (!record.loop) {
            Free(stream);
            return false;
        }
        record.position->put_CurrentPosition(0);
    }
    return true;
}

/// Copies the newest frame into the stream's texture as it is now; a bitmap's texture may have been made anew.
void UploadFrame(Stream& stream) {
    if (!stream.record.renderer || !TextureRenderer_TakeFrame(stream.record.renderer, stream.frame)) return;
    const VideoFrame& frame = stream.frame;
    IDirect3DTexture9* texture = TextureOf(stream, frame.width, frame.height);
    D3DSURFACE_DESC description{};
    D3DLOCKED_RECT locked{};
    if (!texture || FAILED(texture->GetLevelDesc(0, &description)) || !Frame_IsCopyableFormat(description.Format) ||
        FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        return;
    }
    const BgrPicture picture{frame.rows.data(), frame.width, frame.height, Frame_DibPitch(frame.width)};
    Frame_CopyToTexture(picture, static_cast<uint8_t*>(locked.pBits), static_cast<size_t>(locked.Pitch),
                        static_cast<int>(description.Width), static_cast<int>(description.Height),
                        static_cast<VideoTextureFormat>(description.Format));
    texture->UnlockRect(0);
}

}  // namespace

uint32_t Media_Open(const char* file, BMAP* target, var volume, bool loop) {
    auto* stream = new Stream;
    stream->target = target;
    stream->record.handle = Handle_Make(ObjectKind::kMedia, ++media.counter);
    stream->record.volume = volume;
    stream->record.loop = loop;
    Link(stream);
    if (!OpenGraph(*stream, file, volume)) {
        Diag_Printf("\n%s - no filter found", file);
        Free(stream);
        return 0;
    }
    ev::media_handle = static_cast<var>(stream->record.handle);
    return stream->record.handle;
}

var Media_Control(uint32_t handle, MediaOperation operation) {
    if (handle == 0 && operation == MediaOperation::kStop) {
        Media_FreeAll();
        return kVarOne;
    }
    Stream* stream = Find(handle);
    if (!stream) return 0;
    MediaRecord& record = stream->record;
    switch (operation) {
        case MediaOperation::kPlaying:
            if (!record.renderer) return kVarOne;
            return Var_FromInt(static_cast<int32_t>(TextureRenderer_FrameCount(record.renderer) + 1));
        case MediaOperation::kStart: record.control->Run(); break;
        case MediaOperation::kPause: record.control->Pause(); break;
        case MediaOperation::kStop: Free(stream); break;
    }
    return static_cast<var>(handle);
}

uint32_t Media_Tune(uint32_t handle, var volume, var speed, var balance) {
    Stream* stream = Find(handle);
    if (!stream) return 0;
    MediaRecord& record = stream->record;
    if (volume != 0) {
        record.volume = volume;
        if (record.audio) record.audio->put_Volume(Snd_PercentToAttenuation(volume, ev::midi_vol));
    }
    if (speed != 0) record.position->put_Rate(Var_ToDouble(speed) / 100);
    // The balance runs the other way round from snd_play's, as games have always had it.
    const var kFull = Var_FromInt(100);
    if (balance < 0 && record.audio) record.audio->put_Balance(Snd_PercentToAttenuation(-balance, kFull));
    if (balance > 0 && record.audio) record.audio->put_Balance(-Snd_PercentToAttenuation(balance, kFull));
    return handle;
}

void Media_Update() {
    const bool new_volume = ev::midi_vol != media.applied_midi_vol;
    int count = 0;
    for (Stream* stream = media.first; stream;) {
        Stream* next = reinterpret_cast<Stream*>(stream->record.next);
        if (new_volume && stream->record.audio) {
            stream->record.audio->put_Volume(Snd_PercentToAttenuation(stream->record.volume, ev::midi_vol));
        }
        if (HandleEvents(stream)) {
            UploadFrame(*stream);
            ++count;
        }
        stream = next;
    }
    ev::num_mediastreams = Var_FromInt(count);
    media.applied_midi_vol = ev::midi_vol;
}

void Media_DrainEvents() {
    for (Stream* stream = media.first; stream;) {
        Stream* next = reinterpret_cast<Stream*>(stream->record.next);
        HandleEvents(stream);
        stream = next;
    }
}

void Media_FreeAll() {
    while (media.first) Free(media.first);
    media.applied_midi_vol = -1;
}

void Media_ForgetBitmap(const BMAP* bitmap) {
    for (Stream* stream = media.first; stream;) {
        Stream* next = reinterpret_cast<Stream*>(stream->record.next);
        if (stream->target == bitmap) Free(stream);
        stream = next;
    }
}

}  // namespace tesmar
