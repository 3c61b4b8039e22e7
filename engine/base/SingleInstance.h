#pragma once

namespace engine {

// The one instance of T that the rest of the program reaches as T::GetInstance(): the latest
// one made, until it is destroyed, then none. An older instance going leaves a newer one in
// place, so a test can build a fresh scene while the last one is still being torn down.
//   class Loading : public engine::Component, public engine::SingleInstance<Loading> {...};
template <typename T>
class SingleInstance {
  public:
    // Still the instance while T's destructor body runs; null once it has finished.
    static T* GetInstance() { return static_cast<T*>(_instance); }

  protected:
    SingleInstance() { _instance = this; }
    // For a T that may fail to come up: it is the instance only from BecomeInstance() on.
    struct Later {};
    explicit SingleInstance(Later) {}
    void BecomeInstance() { _instance = this; }
    ~SingleInstance() {
        if (_instance == this) _instance = nullptr;
    }
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

  private:
    // The base, not T: the cast to T waits until T has been built.
    static inline SingleInstance* _instance = nullptr;
};

}  // namespace engine
