#pragma once
// A scripted UPS link for core tests: commands in, answers out, everything recorded.
// Unknown commands are answered "NAK", as a UPS does.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "link/connection.h"

namespace varnel::test {

class ScriptedConnection : public IUPSConnection {
public:
    struct Reply {
        LinkResult result = kLinkOk;
        std::string text;
    };

    ScriptedConnection() { portName = "SCRIPT"; }

    LinkResult Connect() override { return kLinkOk; }
    LinkResult SendCommand(const std::string& command, std::string& response) override;

    // Every later send of the command gets this answer.
    ScriptedConnection& Answer(const std::string& command, const std::string& text);
    // The next send of the command gets this answer (queued before the permanent one).
    ScriptedConnection& AnswerOnce(const std::string& command, const std::string& text);
    // Every later send of the command fails with a link result.
    ScriptedConnection& Fail(const std::string& command, LinkResult result);
    ScriptedConnection& FailOnce(const std::string& command, LinkResult result);
    // Fail every command after this many more sends (counting from now).
    void FailAfter(size_t sends, LinkResult result) {
        failAfter_ = sent.size() + sends;
        failResult_ = result;
    }

    // How many times a command was sent.
    size_t Count(const std::string& command) const;

    std::vector<std::string> sent;

private:
    std::map<std::string, Reply> permanent_;
    std::map<std::string, std::deque<Reply>> once_;
    size_t failAfter_ = static_cast<size_t>(-1);
    LinkResult failResult_ = kLinkOk;
};

// Makes a scripted connection the current connection for the lifetime of a scope.
class ScopedScriptedConnection {
public:
    ScopedScriptedConnection();
    ~ScopedScriptedConnection();
    ScriptedConnection& operator*() { return *conn_; }
    ScriptedConnection* operator->() { return conn_; }

private:
    ScriptedConnection* conn_;
};

}  // namespace varnel::test
