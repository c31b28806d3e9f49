/*
 * Fakes a UPS link from two scripts per command: a queue of one-time replies, used first, and a
 * permanent reply used once the queue is empty. Every command goes into sent before any answer, so
 * Count and the FailAfter limit include failed sends. The scoped helper installs a fresh instance
 * as theConnection and keeps a raw pointer to it for the test.
 */
#include "tests/support/scripted_connection.h"

#include <memory>

namespace varnel::test {

LinkResult ScriptedConnection::SendCommand(const std::string& command, std::string& response) {
    sent.push_back(command);
    // Example: FailAfter(2, r) with three commands already sent sets the limit to 5, so the sixth
    // send onwards returns r without using any queued reply.
    if (sent.size() > failAfter_) return failResult_;
    // A command with no script gets NAK, as from a UPS.
    Reply reply{kLinkOk, "NAK"};
    auto q = once_.find(command);
    if (q != once_.end() && !q->second.empty()) {
        reply = q->second.front();
        q->second.pop_front();
    } else if (auto p = permanent_.find(command); p != permanent_.end()) {
        reply = p->second;
    }
    // A scripted failure leaves response as the caller passed it.
    if (reply.result != kLinkOk) return reply.result;
    response = reply.text;
    return kLinkOk;
}

ScriptedConnection& ScriptedConnection::Answer(const std::string& command,
                                               const std::string& text) {
    // Replaces any earlier permanent reply for the command, whether an answer or a failure.
    permanent_[command] = Reply{kLinkOk, text};
    return *this;
}

ScriptedConnection& ScriptedConnection::AnswerOnce(const std::string& command,
                                                   const std::string& text) {
    once_[command].push_back(Reply{kLinkOk, text});
    return *this;
}

ScriptedConnection& ScriptedConnection::Fail(const std::string& command, LinkResult result) {
    permanent_[command] = Reply{result, {}};
    return *this;
}

ScriptedConnection& ScriptedConnection::FailOnce(const std::string& command, LinkResult result) {
    once_[command].push_back(Reply{result, {}});
    return *this;
}

size_t ScriptedConnection::Count(const std::string& command) const {
    size_t n = 0;
    for (const auto& c : sent)
        if (c == command) ++n;
    return n;
}

ScopedScriptedConnection::ScopedScriptedConnection() {
    auto conn = std::make_unique<ScriptedConnection>();
    conn_ = conn.get();
    theConnection = std::move(conn);
}

// Destroys the instance conn_ points to, so no reference taken through this scope may outlive it.
ScopedScriptedConnection::~ScopedScriptedConnection() { theConnection.reset(); }

}  // namespace varnel::test
