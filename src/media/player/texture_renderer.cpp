// The filter and its pin in one object: the pin counts its references with the filter's, as the graph expects of
// a pin that lives as long as its filter.
//
// Timing: media/player/frame_timing.h decides whether a frame is drawn now, waits on the reference clock until it is
// due, or is dropped. Pausing shows the next frame and holds the stream there.
#include "media/player/texture_renderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "media/player/frame_copy.h"
#include "media/player/frame_timing.h"
#include "platform/com_ptr.h"

namespace tesmar {

// Receives decoded RGB24 samples from the graph and keeps the newest as a top-down picture for the
// engine to fetch. The upstream pin offers a type to ReceiveConnection, which asks the accept
// callback; after that, samples go through the pin to TextureRenderer::Receive, which times them
// and has Copy store the picture for TakeFrame. State changes and flushes set flags under mutex_
// and wake a Receive that is waiting. The picture has its own lock, frame_mutex_, and no method
// here takes one of the two while holding the other.
const CLSID kTextureRendererClass = {0x574EE117, 0xFC31, 0x4DB6, {0x8B, 0x1D, 0x64, 0x94, 0x0B, 0x9D, 0x51, 0xE3}};

namespace {

constexpr wchar_t kPinName[] = L"In";
constexpr int kLargestSide = 16384;
constexpr auto kLongestNap = std::chrono::milliseconds(10);

// Leaves both pointers null, so a second call on the same type frees nothing twice.
void FreeFormat(AM_MEDIA_TYPE& type) {
    if (type.pbFormat) CoTaskMemFree(type.pbFormat);
    ReleaseAndClear(type.pUnk);
    type.pbFormat = nullptr;
    type.cbFormat = 0;
}

// The target gets a format block of its own, which its holder must free. It is overwritten without
// being freed, so it must own nothing beforehand.
HRESULT CopyMediaType(AM_MEDIA_TYPE& target, const AM_MEDIA_TYPE& source) {
    target = source;
    // The source's pUnk is not shared, since no reference is taken for it; FreeFormat must not
    // release one that belongs to the source.
    target.pUnk = nullptr;
    target.pbFormat = nullptr;
    if (source.cbFormat == 0) return S_OK;
    target.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source.cbFormat));
    if (!target.pbFormat) return E_OUTOFMEMORY;
    std::memcpy(target.pbFormat, source.pbFormat, source.cbFormat);
    return S_OK;
}

/// The size of a video type that the renderer takes: 24-bit RGB with a whole VIDEOINFOHEADER and a sane size.
bool VideoSize(const AM_MEDIA_TYPE* type, int& width, int& height) {
    if (!type || type->majortype != MEDIATYPE_Video || type->subtype != MEDIASUBTYPE_RGB24) return false;
    // The size is checked before the cast below, because the block comes from another filter and
    // may be too short for the header.
    if (type->formattype != FORMAT_VideoInfo || !type->pbFormat || type->cbFormat < sizeof(VIDEOINFOHEADER)) {
        return false;
    }
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
    width = info->bmiHeader.biWidth;
    height = info->bmiHeader.biHeight;
    // A negative height means rows from the top and is allowed. At the limit a frame takes 16384 *
    // 3 * 16384 = 805306368 bytes, which still fits a 32-bit size_t.
    return width > 0 && width <= kLargestSide && height != 0 && height >= -kLargestSide && height <= kLargestSide;
}

/// An enumerator over at most one pin.
class PinEnumerator final : public IEnumPins {
public:
    // The reference to the pin counts for the whole filter, so the filter outlives its
    // enumerators.
    PinEnumerator(IPin* pin, ULONG position) : pin_(pin), position_(position) { pin_->AddRef(); }

    STDMETHODIMP QueryInterface(REFIID id, void** out) override {
        if (id != IID_IUnknown && id != IID_IEnumPins) return *out = nullptr, E_NOINTERFACE;
        AddRef();
        return *out = this, S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            pin_->Release();
            delete this;
        }
        return left;
    }
    // Asked for two pins at the start, it gives one and returns S_FALSE; the next call gives none.
    // The caller must release the pin it gets.
    STDMETHODIMP Next(ULONG count, IPin** pins, ULONG* fetched) override {
        ULONG given = 0;
        if (count > 0 && position_ == 0) {
            pins[given++] = pin_;
            pin_->AddRef();
            position_ = 1;
        }
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override {
        position_ = std::min<ULONG>(position_ + count, 1);
        return position_ == 1 && count > 1 ? S_FALSE : S_OK;
    }
    STDMETHODIMP Reset() override { return position_ = 0, S_OK; }
    // The copy starts at the same position and takes its own reference to the pin.
    STDMETHODIMP Clone(IEnumPins** out) override { return *out = new PinEnumerator(pin_, position_), S_OK; }

private:
    std::atomic<ULONG> references_ = 1;
    IPin* pin_;
    ULONG position_;
};

/// The pin proposes no types of its own: the upstream pin offers, and ReceiveConnection chooses.
class NoTypes final : public IEnumMediaTypes {
public:
    STDMETHODIMP QueryInterface(REFIID id, void** out) override {
        if (id != IID_IUnknown && id != IID_IEnumMediaTypes) return *out = nullptr, E_NOINTERFACE;
        AddRef();
        return *out = this, S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    // Reports the end at once, which an upstream pin reads as no preference.
    STDMETHODIMP Next(ULONG, AM_MEDIA_TYPE**, ULONG* fetched) override {
        if (fetched) *fetched = 0;
        return S_FALSE;
    }
    STDMETHODIMP Skip(ULONG) override { return S_FALSE; }
    STDMETHODIMP Reset() override { return S_OK; }
    STDMETHODIMP Clone(IEnumMediaTypes** out) override { return *out = new NoTypes, S_OK; }

private:
    std::atomic<ULONG> references_ = 1;
};

}  // namespace

// One reference count serves all the interfaces and the pin. It starts at 1 for the caller of
// TextureRenderer_Create, and the object deletes itself when the last reference goes, so it must
// live on the heap.
class TextureRenderer final : public IBaseFilter, public IMediaSeeking, public IAMFilterMiscFlags {
public:
    TextureRenderer(bool (*accept)(void*, int, int), void* context) : accept_(accept), context_(context) {}
    ~TextureRenderer() {
        ReleaseAndClear(clock_);
        // Lets go of the upstream pin, the allocator and the format block if the graph has not
        // disconnected the pin already; otherwise this does nothing.
        pin_.Disconnect();
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID id, void** out) override {
        // IUnknown is answered through the IBaseFilter base each time, since COM compares objects
        // by that pointer. With several bases the addresses differ, so each interface needs its
        // own cast.
        if (id == IID_IUnknown || id == IID_IPersist || id == IID_IMediaFilter || id == IID_IBaseFilter) {
            *out = static_cast<IBaseFilter*>(this);
        } else if (id == IID_IMediaSeeking) {
            *out = static_cast<IMediaSeeking*>(this);
        } else if (id == IID_IAMFilterMiscFlags) {
            *out = static_cast<IAMFilterMiscFlags*>(this);
        } else {
            return *out = nullptr, E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IBaseFilter
    STDMETHODIMP GetClassID(CLSID* id) override { return *id = kTextureRendererClass, S_OK; }
    // Stopping also ends a Receive that is waiting, as ChangeState wakes it and Wait then returns
    // false.
    STDMETHODIMP Stop() override { return ChangeState(State_Stopped, 0); }
    STDMETHODIMP Pause() override { return ChangeState(State_Paused, 0); }
    STDMETHODIMP Run(REFERENCE_TIME start) override { return ChangeState(State_Running, start); }
    STDMETHODIMP GetState(DWORD, FILTER_STATE* state) override {
        if (!state) return E_POINTER;
        const std::lock_guard lock(mutex_);
        *state = state_;
        return S_OK;
    }
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override {
        const std::lock_guard lock(mutex_);
        // The new clock is referenced before the old one is released, so setting the same clock
        // again cannot free it in between.
        if (clock) clock->AddRef();
        ReleaseAndClear(clock_);
        clock_ = clock;
        return S_OK;
    }
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override {
        if (!clock) return E_POINTER;
        const std::lock_guard lock(mutex_);
        if ((*clock = clock_)) clock_->AddRef();
        return S_OK;
    }
    STDMETHODIMP EnumPins(IEnumPins** pins) override {
        if (!pins) return E_POINTER;
        return *pins = new PinEnumerator(&pin_, 0), S_OK;
    }
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override {
        if (!id || !pin) return E_POINTER;
        if (std::wstring_view(id) != kPinName) return *pin = nullptr, VFW_E_NOT_FOUND;
        // The caller gets a reference of its own, which counts on the filter.
        pin_.AddRef();
        return *pin = &pin_, S_OK;
    }
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override {
        if (!info) return E_POINTER;
        std::wcsncpy(info->achName, name_.c_str(), MAX_FILTER_NAME - 1);
        // wcsncpy writes no terminator when the name fills the space, so the last character is set
        // by hand.
        info->achName[MAX_FILTER_NAME - 1] = 0;
        if ((info->pGraph = graph_)) graph_->AddRef();
        return S_OK;
    }
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override {
        graph_ = graph;  // the graph holds the filter, so the filter does not hold the graph
        name_ = name ? name : L"";
        return S_OK;
    }
    STDMETHODIMP QueryVendorInfo(LPWSTR*) override { return E_NOTIMPL; }

    // IAMFilterMiscFlags
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // IMediaSeeking, answered by the stream's source through the pin's connection
    STDMETHODIMP GetCapabilities(DWORD* v) override {
        return Seek([&](IMediaSeeking* s) { return s->GetCapabilities(v); });
    }
    STDMETHODIMP CheckCapabilities(DWORD* v) override {
        return Seek([&](IMediaSeeking* s) { return s->CheckCapabilities(v); });
    }
    STDMETHODIMP IsFormatSupported(const GUID* f) override {
        return Seek([&](IMediaSeeking* s) { return s->IsFormatSupported(f); });
    }
    STDMETHODIMP QueryPreferredFormat(GUID* f) override {
        return Seek([&](IMediaSeeking* s) { return s->QueryPreferredFormat(f); });
    }
    STDMETHODIMP GetTimeFormat(GUID* f) override {
        return Seek([&](IMediaSeeking* s) { return s->GetTimeFormat(f); });
    }
    STDMETHODIMP IsUsingTimeFormat(const GUID* f) override {
        return Seek([&](IMediaSeeking* s) { return s->IsUsingTimeFormat(f); });
    }
    STDMETHODIMP SetTimeFormat(const GUID* f) override {
        return Seek([&](IMediaSeeking* s) { return s->SetTimeFormat(f); });
    }
    STDMETHODIMP GetDuration(LONGLONG* v) override {
        return Seek([&](IMediaSeeking* s) { return s->GetDuration(v); });
    }
    STDMETHODIMP GetStopPosition(LONGLONG* v) override {
        return Seek([&](IMediaSeeking* s) { return s->GetStopPosition(v); });
    }
    STDMETHODIMP GetCurrentPosition(LONGLONG* v) override {
        return Seek([&](IMediaSeeking* s) { return s->GetCurrentPosition(v); });
    }
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* target_format, LONGLONG source,
                                   const GUID* source_format) override {
        return Seek(
            [&](IMediaSeeking* s) { return s->ConvertTimeFormat(target, target_format, source, source_format); });
    }
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD current_flags, LONGLONG* stop, DWORD stop_flags) override {
        return Seek([&](IMediaSeeking* s) { return s->SetPositions(current, current_flags, stop, stop_flags); });
    }
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override {
        return Seek([&](IMediaSeeking* s) { return s->GetPositions(current, stop); });
    }
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override {
        return Seek([&](IMediaSeeking* s) { return s->GetAvailable(earliest, latest); });
    }
    STDMETHODIMP SetRate(double rate) override {
        return Seek([&](IMediaSeeking* s) { return s->SetRate(rate); });
    }
    STDMETHODIMP GetRate(double* rate) override {
        return Seek([&](IMediaSeeking* s) { return s->GetRate(rate); });
    }
    STDMETHODIMP GetPreroll(LONGLONG* v) override {
        return Seek([&](IMediaSeeking* s) { return s->GetPreroll(v); });
    }

    // Gives the newest picture once, and false until a newer one arrives; pictures that were
    // replaced before a call are never seen. The rows are swapped rather than copied, so the
    // caller's old buffer is filled by a later Copy, and frames of a steady size need no new
    // memory.
    bool TakeFrame(VideoFrame& frame) {
        const std::lock_guard lock(frame_mutex_);
        if (frame_serial_ == taken_serial_) return false;
        taken_serial_ = frame_serial_;
        frame.width = newest_.width;
        frame.height = newest_.height;
        frame.rows.swap(newest_.rows);
        return true;
    }

    // Both counters are atomic, so this needs no lock and does not wait for a copy.
    uint32_t FrameCount() const { return drawn_ + dropped_; }

    void SetHasSound(bool has_sound) {
        const std::lock_guard lock(mutex_);
        has_sound_ = has_sound;
    }

private:
    // Holds the connection, its allocator and its type, and passes the streaming calls on to the
    // owner, where the state and its lock are.
    class Pin final : public IPin, public IMemInputPin {
    public:
        explicit Pin(TextureRenderer& owner) : owner_(owner) {}

        STDMETHODIMP QueryInterface(REFIID id, void** out) override {
            if (id == IID_IUnknown || id == IID_IPin) {
                *out = static_cast<IPin*>(this);
            } else if (id == IID_IMemInputPin) {
                *out = static_cast<IMemInputPin*>(this);
            } else {
                return *out = nullptr, E_NOINTERFACE;
            }
            AddRef();
            return S_OK;
        }
        STDMETHODIMP_(ULONG) AddRef() override { return owner_.AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return owner_.Release(); }

        // IPin
        STDMETHODIMP Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
        STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override {
            if (!connector || !type) return E_POINTER;
            if (connected_) return VFW_E_ALREADY_CONNECTED;
            int width = 0, height = 0;
            // The cheap check of the type comes before the callback, which may create a texture
            // for the size it is given.
            if (!VideoSize(type, width, height)) return VFW_E_TYPE_NOT_ACCEPTED;
            // The callback sees the height without its sign, since the sign tells the row order
            // and not the size.
            if (!owner_.accept_ || !owner_.accept_(owner_.context_, width, std::abs(height))) {
                return VFW_E_TYPE_NOT_ACCEPTED;
            }
            if (FAILED(CopyMediaType(type_, *type))) return E_OUTOFMEMORY;
            owner_.width_ = width;
            // The sign stays here, because Copy needs it to put the rows in order.
            owner_.height_ = height;
            // Set last, so that a refused or failed attempt leaves the pin unconnected and open to
            // another offer.
            connected_ = connector;
            connected_->AddRef();
            return S_OK;
        }
        // Returns S_FALSE when there is no connection, so the destructor can call it without a
        // check.
        STDMETHODIMP Disconnect() override {
            if (!connected_) return S_FALSE;
            ReleaseAndClear(connected_);
            ReleaseAndClear(allocator_);
            FreeFormat(type_);
            type_ = {};
            return S_OK;
        }
        STDMETHODIMP ConnectedTo(IPin** pin) override {
            if (!pin) return E_POINTER;
            if (!(*pin = connected_)) return VFW_E_NOT_CONNECTED;
            connected_->AddRef();
            return S_OK;
        }
        // The caller receives its own format block and must free it with CoTaskMemFree. Without a
        // connection the type is cleared, so nothing is left to free.
        STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override {
            if (!type) return E_POINTER;
            if (!connected_) return *type = {}, VFW_E_NOT_CONNECTED;
            return CopyMediaType(*type, type_);
        }
        STDMETHODIMP QueryPinInfo(PIN_INFO* info) override {
            if (!info) return E_POINTER;
            // The filter pointer goes out with a reference, which the caller must release.
            info->pFilter = &owner_;
            owner_.AddRef();
            info->dir = PINDIR_INPUT;
            std::wcscpy(info->achName, kPinName);
            return S_OK;
        }
        STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override {
            if (!direction) return E_POINTER;
            return *direction = PINDIR_INPUT, S_OK;
        }
        STDMETHODIMP QueryId(LPWSTR* id) override {
            if (!id) return E_POINTER;
            *id = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof kPinName));
            if (!*id) return E_OUTOFMEMORY;
            // The size includes the terminator: two letters and a zero make 6 bytes. The caller
            // frees the block with CoTaskMemFree.
            std::memcpy(*id, kPinName, sizeof kPinName);
            return S_OK;
        }
        // Looks at the type alone and does not ask the callback, so a type that passes here can
        // still be refused by ReceiveConnection.
        STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override {
            int width = 0, height = 0;
            return VideoSize(type, width, height) ? S_OK : S_FALSE;
        }
        STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override {
            if (!types) return E_POINTER;
            return *types = new NoTypes, S_OK;
        }
        STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
        STDMETHODIMP EndOfStream() override { return owner_.EndOfStream(); }
        STDMETHODIMP BeginFlush() override { return owner_.Flush(true); }
        STDMETHODIMP EndFlush() override { return owner_.Flush(false); }
        STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

        // IMemInputPin
        STDMETHODIMP GetAllocator(IMemAllocator**) override { return VFW_E_NO_ALLOCATOR; }
        STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL) override {
            // Referenced before the old one is released, in case both are the same allocator.
            if (allocator) allocator->AddRef();
            ReleaseAndClear(allocator_);
            allocator_ = allocator;
            return S_OK;
        }
        STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
        STDMETHODIMP Receive(IMediaSample* sample) override { return owner_.Receive(sample); }
        // Stops at the first sample whose result is not S_OK and returns that result; processed
        // counts the samples before it. A dropped frame returns S_OK and so does not end the
        // batch.
        STDMETHODIMP ReceiveMultiple(IMediaSample** samples, long count, long* processed) override {
            HRESULT result = S_OK;
            long done = 0;
            while (done < count && (result = Receive(samples[done])) == S_OK) ++done;
            if (processed) *processed = done;
            return result;
        }
        // S_OK means yes: Receive holds the upstream thread while the stream is paused or a frame
        // is not yet due.
        STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

        // The pointer is lent without a reference and is null while the pin is unconnected.
        IPin* Upstream() const { return connected_; }

    private:
        TextureRenderer& owner_;
        IPin* connected_ = nullptr;
        IMemAllocator* allocator_ = nullptr;
        AM_MEDIA_TYPE type_{};
    };

    // Asks the upstream pin for IMediaSeeking at each call and keeps nothing, so a new connection
    // is used at once. Without a connection, or with a source that cannot seek, the result is
    // E_NOTIMPL.
    template <class Call>
    HRESULT Seek(Call call) {
        IPin* upstream = pin_.Upstream();
        ComPtr<IMediaSeeking> seeking;
        if (!upstream || FAILED(upstream->QueryInterface(IID_IMediaSeeking, seeking.PutVoid()))) return E_NOTIMPL;
        return call(seeking.Get());
    }

    HRESULT ChangeState(FILTER_STATE state, REFERENCE_TIME start) {
        bool complete = false;
        {
            const std::lock_guard lock(mutex_);
            // Leaving the stopped state begins a new pass, so an end noted in the previous one
            // must not be reported again. Going from running to paused keeps the flag.
            if (state == State_Paused && state_ == State_Stopped) end_of_stream_ = false;
            state_ = state;
            // The clock time at which the stream's time is zero; StreamTime subtracts it.
            stream_start_ = start;
            // An end that came while paused was not reported then, so it is reported when the
            // filter runs.
            complete = state == State_Running && end_of_stream_;
        }
        wake_.notify_all();
        // Called after the lock is released, since mutex_ is not recursive and the graph may call
        // back into the filter.
        if (complete) NotifyComplete();
        return S_OK;
    }

    // Beginning a flush makes a waiting Receive give up and later samples return S_FALSE. Ending
    // it forgets the end of the stream, because new data may follow, for instance after a seek to
    // the start.
    HRESULT Flush(bool begin) {
        {
            const std::lock_guard lock(mutex_);
            flushing_ = begin;
            if (!begin) end_of_stream_ = false;
        }
        wake_.notify_all();
        return S_OK;
    }

    HRESULT EndOfStream() {
        bool running = false;
        {
            const std::lock_guard lock(mutex_);
            if (flushing_) return S_OK;
            // Kept even when the filter is not running, so that ChangeState can report the end
            // later.
            end_of_stream_ = true;
            running = state_ == State_Running;
        }
        if (running) NotifyComplete();
        return S_OK;
    }

    void NotifyComplete() {
        ComPtr<IMediaEventSink> sink;
        // Before the filter joins a graph, or after it has left one, there is nobody to tell.
        if (!graph_ || FAILED(graph_->QueryInterface(IID_IMediaEventSink, sink.PutVoid()))) return;
        sink->Notify(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
    }

    /// The clock's time in the stream, or nothing without a clock.
    bool StreamTime(REFERENCE_TIME& now) {
        REFERENCE_TIME clock_time = 0;
        // A false result makes the callers draw without waiting, so a stream without a clock runs
        // as fast as its samples arrive.
        if (!clock_ || FAILED(clock_->GetTime(&clock_time))) return false;
        // With a clock at 75000000 and a start of 50000000, the stream is at 25000000, which is
        // 2.5 s.
        now = clock_time - stream_start_;
        return true;
    }

    /// Waits while the stream is paused, or until `until` when it is given. False when it stops or flushes meanwhile.
    bool Wait(std::unique_lock<std::mutex>& lock, const REFERENCE_TIME* until) {
        for (;;) {
            // Tested before the time, so a frame that has just become due is still given up after
            // a stop or a flush.
            if (flushing_ || state_ == State_Stopped) return false;
            REFERENCE_TIME now = 0;
            // Until the state is running this cannot succeed, so a pause during the wait holds the
            // frame even past its time.
            if (state_ == State_Running && (!until || !StreamTime(now) || now >= *until)) return true;
            // The wait releases the lock, which lets ChangeState and Flush in. They wake it, but
            // the clock does not, so the short limit is what gets the time checked again.
            wake_.wait_for(lock, kLongestNap);
        }
    }

    /// Tells the filter upstream how late the stream is; true when it takes care of that itself.
    static bool NoticeUpstream(void* context, int64_t late, int64_t now) {
        auto& renderer = *static_cast<TextureRenderer*>(context);
        IPin* upstream = renderer.pin_.Upstream();
        ComPtr<IQualityControl> control;
        if (!upstream || FAILED(upstream->QueryInterface(IID_IQualityControl, control.PutVoid()))) return false;
        // Famine tells the supplier that frames come too late, Flood that they come too early. A
        // proportion of 1000 asks for no change of rate, so the lateness carries the message.
        const Quality quality{.Type = late > 0 ? Famine : Flood, .Proportion = 1000, .Late = late, .TimeStamp = now};
        return control->Notify(static_cast<IBaseFilter*>(&renderer), quality) == S_OK;
    }

    // Runs on the upstream filter's thread and paces it by blocking. The lock is held for the
    // decision and given up during waits and copies, so the state may have changed whenever it is
    // taken again.
    HRESULT Receive(IMediaSample* sample) {
        if (!sample) return E_POINTER;
        std::unique_lock lock(mutex_);
        if (flushing_) return S_FALSE;
        if (state_ == State_Stopped) return VFW_E_WRONG_STATE;
        if (state_ == State_Paused) {
            lock.unlock();
            Copy(sample);  // the picture to show while paused
            lock.lock();
            // No time is given, so this waits for the filter to run. The same sample then goes on
            // to be timed like any other.
            if (!Wait(lock, nullptr)) return S_FALSE;
        }
        REFERENCE_TIME start = 0, stop = 0, now = 0;
        // A sample without times, or a stream without a clock, skips the timing and is copied at
        // once.
        if (SUCCEEDED(sample->GetTime(&start, &stop)) && StreamTime(now)) {
            const FrameTiming timing = Frame_Decide(quality_, start, stop, now, has_sound_,
                                                    sample->IsDiscontinuity() == S_OK, NoticeUpstream, this);
            if (timing.decision == FrameDecision::kDrop) {
                ++dropped_;
                // A drop is still a success; S_FALSE would tell the upstream filter to stop
                // sending.
                return S_OK;
            }
            if (timing.decision == FrameDecision::kWait && !Wait(lock, &timing.draw_at)) return S_FALSE;
        }
        // Copying a large picture takes time, and a stop or pause should not have to wait for it.
        lock.unlock();
        LARGE_INTEGER before, after, frequency;
        QueryPerformanceCounter(&before);
        Copy(sample);
        QueryPerformanceCounter(&after);
        QueryPerformanceFrequency(&frequency);
        lock.lock();
        // Ticks become units of 100 ns: 6000 ticks at 3000000 a second give 20000, which is 2 ms.
        // Multiplying first keeps the fraction that a division would lose.
        Frame_CountRenderTime(quality_, (after.QuadPart - before.QuadPart) * 10000000 / frequency.QuadPart);
        return S_OK;
    }

    /// Keeps the picture of a sample; one that is shorter than its format says is skipped.
    void Copy(IMediaSample* sample) {
        BYTE* bytes = nullptr;
        // A width of 638 takes 1914 bytes, padded to 1916, so 480 rows need 919680 bytes in either
        // row order.
        const size_t needed = Frame_DibPitch(width_) * static_cast<size_t>(std::abs(height_));
        if (FAILED(sample->GetPointer(&bytes)) || static_cast<size_t>(sample->GetActualDataLength()) < needed) return;
        const std::lock_guard lock(frame_mutex_);
        newest_.width = width_;
        newest_.height = std::abs(height_);
        // The buffer may have come from TakeFrame's swap with another size or empty, so it is
        // sized for each picture.
        newest_.rows.resize(needed);
        Frame_CopyDib(bytes, width_, height_, newest_.rows.data());
        // The changed number is what tells TakeFrame that there is a new picture.
        ++frame_serial_;
        ++drawn_;
    }

    std::atomic<ULONG> references_ = 1;
    bool (*accept_)(void*, int, int);
    void* context_;
    // Its constructor just binds the reference, so it may be given this object before the members
    // below exist.
    Pin pin_{*this};
    IFilterGraph* graph_ = nullptr;
    std::wstring name_;

    std::mutex mutex_;  // guards the state, the clock and the flags below
    std::condition_variable wake_;
    FILTER_STATE state_ = State_Stopped;
    REFERENCE_TIME stream_start_ = 0;
    IReferenceClock* clock_ = nullptr;
    bool flushing_ = false;
    bool end_of_stream_ = false;
    FrameQuality quality_;
    bool has_sound_ = false;

    int width_ = 0, height_ = 0;
    // Guards the picture and its two serial numbers, apart from the state, so fetching a frame
    // does not wait for a timing decision.
    std::mutex frame_mutex_;
    VideoFrame newest_;
    uint64_t frame_serial_ = 0, taken_serial_ = 0;
    std::atomic<uint32_t> drawn_ = 0, dropped_ = 0;
};

// The caller owns one reference and gives it back through TextureRenderer_Release. The context is
// kept as a bare pointer and must stay valid as long as a connection can be offered.
TextureRenderer* TextureRenderer_Create(bool (*accept)(void* context, int width, int height), void* context) {
    return new TextureRenderer(accept, context);
}

// No reference is added, so the pointer is good for as long as the caller holds the renderer.
IBaseFilter* TextureRenderer_Filter(TextureRenderer* renderer) { return renderer; }

bool TextureRenderer_TakeFrame(TextureRenderer* renderer, VideoFrame& frame) { return renderer->TakeFrame(frame); }

uint32_t TextureRenderer_FrameCount(TextureRenderer* renderer) { return renderer->FrameCount(); }

void TextureRenderer_SetHasSound(TextureRenderer* renderer, bool has_sound) { renderer->SetHasSound(has_sound); }

// Gives up the creator's reference and accepts null. The object lives on while a graph or an
// enumerator still holds it.
void TextureRenderer_Release(TextureRenderer* renderer) {
    if (renderer) renderer->Release();
}

}  // namespace tesmar
