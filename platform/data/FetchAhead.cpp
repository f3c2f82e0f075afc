// Reading a fetch's blocks while the driver fills the next one on a thread of its own.
#include "BlockFetch.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace data::fetch {

namespace {

bool read_in_turn(BlockFetch& fetch, const std::function<bool(const Block&)>& read)
{
    Block& block = fetch.set(0);
    while (fetch.next(block))
        if (!read(block))
            return false;
    return true;
}

// Blocks go from the fetching thread to the reader through `ready` and come back through `free`.
class FetchAhead {
public:
    // Fetches into every set but `held`, which the reader holds.
    FetchAhead(BlockFetch& fetch, const Block* held) : fetch_(fetch)
    {
        for (int i = 0; i < fetch.sets(); ++i)
            if (&fetch.set(i) != held)
                free_.push_back(&fetch.set(i));
        thread_ = std::thread([this] { fetch_all(); });
    }
    ~FetchAhead()
    {
        {
            std::lock_guard lock(m_);
            stop_ = true;
            changed_.notify_all();
        }
        thread_.join();
    }

    // The next block in order, or null at the end (an error of the fetch is thrown here).
    Block* take()
    {
        std::unique_lock lock(m_);
        changed_.wait(lock, [this] { return !ready_.empty() || done_; });
        if (!ready_.empty()) {
            Block* b = ready_.front();
            ready_.pop_front();
            return b;
        }
        if (error_)
            std::rethrow_exception(std::exchange(error_, nullptr));
        return nullptr;
    }
    void give_back(Block* b)
    {
        std::lock_guard lock(m_);
        free_.push_back(b);
        changed_.notify_all();
    }

private:
    void fetch_all()
    {
        try {
            while (Block* b = free_block()) {
                if (!fetch_.next(*b))
                    break;
                std::lock_guard lock(m_);
                ready_.push_back(b);
                changed_.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(m_);
            error_ = std::current_exception();
        }
        std::lock_guard lock(m_);
        done_ = true;
        changed_.notify_all();
    }
    Block* free_block()
    {
        std::unique_lock lock(m_);
        changed_.wait(lock, [this] { return !free_.empty() || stop_; });
        if (stop_)
            return nullptr;
        Block* b = free_.front();
        free_.pop_front();
        return b;
    }

    BlockFetch& fetch_;
    std::mutex m_;
    std::condition_variable changed_;
    std::deque<Block*> free_, ready_;
    bool stop_ = false, done_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

}  // namespace

// The first block is fetched here: a result that fits in it needs no thread.
bool read_blocks(BlockFetch& fetch, const std::function<bool(const Block&)>& read)
{
    Block& first = fetch.set(0);
    if (!fetch.next(first))
        return true;
    if (fetch.sets() < 2 || first.fetched < fetch.batch())
        return read(first) && read_in_turn(fetch, read);
    FetchAhead ahead(fetch, &first);
    for (Block* b = &first; b; b = ahead.take()) {
        if (!read(*b))
            return false;
        ahead.give_back(b);
    }
    return true;
}

}  // namespace data::fetch
