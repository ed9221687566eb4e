#pragma once
namespace lb {
void RegisterMenuComponents();
} // namespace lb
