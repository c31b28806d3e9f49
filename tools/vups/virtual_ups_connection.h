#pragma once
// A link that talks to a virtual UPS in the same process: for core tests that want a whole,
// consistent UPS behind the model without a pseudo-terminal.

#include <optional>
#include <string>
#include <vector>

#include "link/connection.h"
#include "tools/vups/virtual_ups.h"

namespace varnel::vups {

class VirtualUpsConnection : public IUPSConnection {
public:
    explicit VirtualUpsConnection(VirtualUps& ups, std::string name = "VUPS")
        : ups_(ups), name_(std::move(name)) {}

    LinkResult Connect() override {
        portName = name_;
        return kLinkOk;
    }
    void Close() override { portName.clear(); }
    // The answer as a serial link delivers it: without carriage returns.
    LinkResult SendCommand(const std::string& command, std::string& response) override {
        // Unplugged, as varnel-vups --unplug-after: the command is neither answered nor
        // recorded, and the link stays lost, as the serial link reports a port gone.
        if (unplugAfter && sent.size() >= *unplugAfter) return kLinkLost;
        sent.push_back(command);
        response = ups_.Answer(command);
        return kLinkOk;
    }

    std::vector<std::string> sent;
    // Set: the UPS is unplugged once this many commands have been answered.
    std::optional<size_t> unplugAfter;

private:
    VirtualUps& ups_;
    std::string name_;
};

}  // namespace varnel::vups
