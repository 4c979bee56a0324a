#include "engine/net/NetThread.h"

#include <thread>

#include <boost/asio/executor_work_guard.hpp>

#include "engine/core/MainThreadQueue.h"

namespace engine {

struct NetThread::Running {
    explicit Running(boost::asio::io_context& context)
        : guard(context.get_executor()), thread([&context] { context.run(); }) {}
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard;
    std::thread thread;
};

NetThread& NetThread::instance() {
    // The queue the results go to must outlive this thread: make sure it is constructed first.
    MainThreadQueue::instance();
    static NetThread thread;
    return thread;
}

NetThread::NetThread()
    : verifying_(boost::asio::ssl::context::tls_client), trusting_(boost::asio::ssl::context::tls_client) {
    verifying_.set_default_verify_paths();
    verifying_.set_verify_mode(boost::asio::ssl::verify_peer);
    trusting_.set_verify_mode(boost::asio::ssl::verify_none);
    running_ = std::make_unique<Running>(context_);
}

NetThread::~NetThread() {
    running_->guard.reset();
    context_.stop();
    running_->thread.join();
    // Undelivered results hold sessions whose sockets belong to the context destroyed next.
    MainThreadQueue::instance().discard();
}

boost::asio::ssl::context& NetThread::tlsContext(bool verifyPeer) {
    return verifyPeer ? verifying_ : trusting_;
}

}  // namespace engine
