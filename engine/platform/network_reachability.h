#pragma once

namespace engine {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

// Whether the internet can be reached (`runtime.service<NetworkReachability>()`). Reachable by
// default; `--offline` and tests switch it.
class NetworkReachability {
public:
    Reachability reachability() const { return reachability_; }
    void setReachability(Reachability r) { reachability_ = r; }
    bool reachable() const { return reachability_ != Reachability::NotReachable; }
    void setReachable(bool reachable) { reachability_ = reachable ? Reachability::ViaLocalArea : Reachability::NotReachable; }

private:
    Reachability reachability_ = Reachability::ViaLocalArea;
};

} // namespace engine
