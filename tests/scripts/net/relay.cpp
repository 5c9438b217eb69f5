/*
 * Passes UDP datagrams both ways between clients and one server on the loopback address, and
 * loses, doubles and delays them on the way. The constructor binds the listening socket and starts
 * a thread that reads what has arrived, lets Pass() drop it or put it in a list, and sends
 * whatever has fallen due. Each client gets its own socket toward the server, so the server sees
 * separate peers and its answers find the right client. While the thread runs, the maps, the list
 * and the random generator are its alone; atomics carry the stop, the cut and the counts across
 * threads.
 */
#include "relay.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace tesmar {
namespace {

using Clock = std::chrono::steady_clock;

// More than a UDP datagram can carry over IPv4, so no read is cut short.
constexpr size_t kLargestDatagram = 65536;

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A datagram on its way, with its own copy of the bytes, since the next read overwrites the
// receive buffer. `from` is the socket it leaves by, which decides the sender's address that the
// receiver sees.
struct Held {
    Clock::time_point due;
    SOCKET from;
    sockaddr_in to;
    std::vector<char> bytes;
};

}  // namespace

struct Relay::State {
    RelaySettings settings;
    SOCKET listener = INVALID_SOCKET;
    std::map<uint64_t, SOCKET> upstream;  ///< By the client's port and address: its socket toward the server.
    std::map<SOCKET, sockaddr_in> client_of;
    std::vector<Held> held;
    std::mt19937 random;
    int from_clients = 0;
    std::atomic<bool> stop = false, severed = false;
    std::atomic<int> forwarded = 0, dropped = 0;
    std::thread thread;

    /// Decides the fate of one datagram: lost, or held back once or twice.
    void Pass(SOCKET from, const sockaddr_in& to, const char* bytes, int size) {
        // `from` is the socket to send by, not the one read. Answers to clients leave by the
        // listener, so any other socket means a client's datagram.
        const bool from_client = from != listener;
        // The count goes up for each client datagram, whatever its fate. With drop_first = 3,
        // counts 0, 1 and 2 are lost and the next is left to the other rules.
        if ((from_client && from_clients++ < settings.drop_first) || severed || Chance(settings.drop_percent)) {
            ++dropped;
            return;
        }
        for (int copies = Chance(settings.duplicate_percent) ? 2 : 1; copies > 0; --copies) {
            // Each copy draws its own delay, so the second can arrive before the first.
            held.push_back({Clock::now() + Delay(), from, to, std::vector<char>(bytes, bytes + size)});
        }
    }

    // The remainder is 0 to 99, so 0 percent never happens and 100 always does.
    bool Chance(int percent) { return static_cast<int>(random() % 100) < percent; }

    std::chrono::milliseconds Delay() {
        // A delay of 300 with a jitter of 150 gives a spread of 301, an offset of 0 to 300 and so
        // 150 to 450 ms. Without jitter the spread is 1, which keeps the remainder valid.
        const int spread = 2 * settings.jitter_ms + 1;
        return std::chrono::milliseconds(std::max(0, settings.delay_ms - settings.jitter_ms + int(random() % spread)));
    }

    void Release() {
        const auto now = Clock::now();
        // The whole list is searched, as it is in order of arrival and not of due time. That is
        // how datagrams overtake each other.
        for (auto it = held.begin(); it != held.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            sendto(it->from, it->bytes.data(), static_cast<int>(it->bytes.size()), 0,
                   reinterpret_cast<const sockaddr*>(&it->to), sizeof it->to);
            ++forwarded;
            it = held.erase(it);
        }
    }

    SOCKET UpstreamFor(const sockaddr_in& client) {
        // The address sits above the 16 bits of the port, so two clients on one address get
        // different keys.
        const uint64_t key = (uint64_t{client.sin_addr.s_addr} << 16) | client.sin_port;
        if (const auto found = upstream.find(key); found != upstream.end()) return found->second;
        const SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        const sockaddr_in any = Loopback(0);
        bind(socket, reinterpret_cast<const sockaddr*>(&any), sizeof any);
        upstream[key] = socket;
        client_of[socket] = client;
        return socket;
    }

    void Run() {
        std::vector<char> buffer(kLargestDatagram);
        const sockaddr_in server = Loopback(settings.server_port);
        while (!stop) {
            // select() leaves only the ready sockets in the set, so it is filled again in every
            // round.
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(listener, &readable);
            for (const auto& [client, socket] : upstream) FD_SET(socket, &readable);
            // At most a millisecond of waiting, so that held datagrams go out and `stop` is
            // noticed even when nothing arrives.
            timeval wait{0, 1000};
            if (select(0, &readable, nullptr, nullptr, &wait) > 0) {
                if (FD_ISSET(listener, &readable)) {
                    sockaddr_in client{};
                    int length = sizeof client;
                    const int size = recvfrom(listener, buffer.data(), static_cast<int>(buffer.size()), 0,
                                              reinterpret_cast<sockaddr*>(&client), &length);
                    // This may add a socket to client_of. The loop below then meets it, but it is
                    // not in `readable` and is passed over until the next round.
                    if (size > 0) Pass(UpstreamFor(client), server, buffer.data(), size);
                }
                for (const auto& [socket, client] : client_of) {
                    if (!FD_ISSET(socket, &readable)) continue;
                    const int size = recv(socket, buffer.data(), static_cast<int>(buffer.size()), 0);
                    if (size > 0) Pass(listener, client, buffer.data(), size);
                }
            }
            Release();
        }
    }
};

// Binding to port 0 makes the system choose a port, which getsockname() reads back. The probe is
// closed before the return, so the port is not reserved.
uint16_t FreeUdpPort() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const SOCKET probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in address = Loopback(0);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(probe);
    WSACleanup();
    return ntohs(address.sin_port);
}

Relay::Relay(const RelaySettings& settings) : state_(std::make_unique<State>()) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    state_->settings = settings;
    state_->random.seed(settings.seed);
    state_->listener = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    const sockaddr_in address = Loopback(settings.listen_port);
    bind(state_->listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Started last, when the settings, the seed and the bound listener are in place. The thread
    // holds a plain pointer to the state, so the destructor has to join it before the state goes.
    state_->thread = std::thread([state = state_.get()] { state->Run(); });
}

Relay::~Relay() {
    state_->stop = true;
    // The sockets are closed only after the thread has ended, as it uses them until then.
    // Datagrams still held are discarded.
    state_->thread.join();
    closesocket(state_->listener);
    for (const auto& [socket, client] : state_->client_of) closesocket(socket);
    WSACleanup();
}

// Datagrams already held still go out; those read later are dropped.
void Relay::Sever() { state_->severed = true; }

int Relay::Forwarded() const { return state_->forwarded; }
int Relay::Dropped() const { return state_->dropped; }

}  // namespace tesmar
