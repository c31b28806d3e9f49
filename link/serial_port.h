#pragma once
// The device seam of the serial link: one serial port, opened exclusively, configured, asked
// for queued bytes, waited on and read one byte at a time. The real implementation is termios;
// the tests use FakeSerialPort. Everything above this interface (probing, draining, polling, the
// answer rules) is the link's own code.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/device_lock.h"

namespace varnel {

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // A new, closed port of the same kind, so that several ports can be open at once (the
    // search for the UPS probes every port together).
    virtual std::unique_ptr<SerialPort> Another() const = 0;

    // Opens the device for reading and writing and takes it exclusively, so that no other
    // program talks to the UPS at the same time: flock on the node, and the lock file that
    // other serial programs honour (a stale one is taken over). False with LastError() set (an
    // errno value; EWOULDBLOCK when another program holds the port, Holder() then says which
    // where the system tells) on failure; nothing stays open.
    virtual bool Open(const std::string& path) = 0;
    // The program that held the port when Open last failed with EWOULDBLOCK.
    virtual DeviceHolder Holder() const = 0;
    // Raw 8 data bits, no parity, one stop bit, no flow control, at the given rate; reads never
    // wait longer than readTimeoutMs. False with LastError() set on failure.
    virtual bool Configure(unsigned long baud, unsigned readTimeoutMs) = 0;
    // Drops DTR and RTS. Devices without modem lines (pseudo-terminals) ignore this.
    virtual void ClearModemLines() = 0;
    // The rate the device reports after Configure; 0 when it cannot tell.
    virtual unsigned long ActualBaud() = 0;
    // Bytes waiting in the input queue; negative on error.
    virtual int QueuedBytes() = 0;
    // Reads one byte without waiting; returns 1, or 0/-1 when nothing was read.
    virtual int ReadByte(unsigned char& byte) = 0;
    // Waits until one of `ports` (open ports of this kind, this one among them or not) has
    // bytes queued or has gone away, or until timeoutMs has passed; returns at once when one
    // already has. The link waits here for an answer instead of sleeping, so that it reads
    // each byte as it arrives.
    virtual void AwaitInput(const std::vector<SerialPort*>& ports, uint32_t timeoutMs) = 0;
    // Writes all bytes; false with LastError() set when they could not all be written in time.
    virtual bool Write(const std::string& bytes) = 0;
    // Closes the port and gives up its locks.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual int LastError() const = 0;
};

// The termios implementation.
std::unique_ptr<SerialPort> MakeTermiosSerialPort();

}  // namespace varnel
