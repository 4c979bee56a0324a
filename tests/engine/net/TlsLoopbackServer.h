/*
 * Answers HTTPS clients with a fixed two-byte body from a background thread, so a test can talk to
 * it over real sockets within one process. The constructor builds a key and certificate in memory,
 * loads them into the TLS context, binds a port and only then starts the thread that runs the
 * io_context. From there the work is a chain of handlers: accept, handshake, read the request
 * head, write the reply, close. The handlers share ownership of their connection, which goes away
 * when the last of them is done.
 */
#pragma once

// A one-page https server on 127.0.0.1 with a freshly made self-signed certificate, for the
// client's peer-verification tests.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <thread>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

namespace engine::testing {

class TlsLoopbackServer {
public:
    TlsLoopbackServer() {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* certificate = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        // The subject must be complete by now, because the issuer is set as a copy of it.
        X509_set_issuer_name(certificate, name);
        X509_sign(certificate, key, EVP_sha256());
        SSL_CTX_use_certificate(tls_.native_handle(), certificate);
        SSL_CTX_use_PrivateKey(tls_.native_handle(), key);
        // The TLS context holds its own references, so this gives up only the constructor's.
        X509_free(certificate);
        EVP_PKEY_free(key);

        // Port 0 lets the system pick a free one; the real number is known only after bind().
        boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(endpoint.protocol());
        acceptor_.bind(endpoint);
        acceptor_.listen();
        port = acceptor_.local_endpoint().port();
        // An accept has to be pending before the thread starts, since run() returns as soon as the
        // context has no work.
        accept();
        thread_ = std::thread([this] { context_.run(); });
    }
    ~TlsLoopbackServer() {
        // The pending accept would keep run() going for ever, so join() needs stop() first.
        context_.stop();
        thread_.join();
    }

    unsigned short port = 0;

private:
    struct Connection {
        Connection(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls)
            : stream(std::move(socket), tls) {}
        boost::asio::ssl::stream<boost::asio::ip::tcp::socket> stream;
        boost::asio::streambuf request;
        std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    };

    void accept() {
        acceptor_.async_accept([this](boost::system::error_code ec, boost::asio::ip::tcp::socket socket) {
            if (ec)
                return;
            auto connection = std::make_shared<Connection>(std::move(socket), tls_);
            connection->stream.async_handshake(
                boost::asio::ssl::stream_base::server, [connection](boost::system::error_code e) {
                    if (e)
                        return;
                    boost::asio::async_read_until(
                        connection->stream, connection->request, "\r\n\r\n",
                        [connection](boost::system::error_code, std::size_t) {
                            boost::asio::async_write(connection->stream,
                                                     boost::asio::buffer(connection->reply),
                                                     [connection](boost::system::error_code, std::size_t) {
                                                         connection->stream.lowest_layer().close();
                                                     });
                        });
                });
            accept();
        });
    }

    // Declared before acceptor_, which is built on it and must be destroyed first.
    boost::asio::io_context context_;
    boost::asio::ssl::context tls_{boost::asio::ssl::context::tls_server};
    boost::asio::ip::tcp::acceptor acceptor_{context_};
    std::thread thread_;
};

}  // namespace engine::testing
