#pragma once
// An advert request, as the advertising network's request builder makes it. The local
// provider ignores the targeting; it is kept so the targeted request can be built and
// inspected.
#include <map>
#include <string>
#include <vector>

namespace lb {

enum class AdGender { Unknown, Male, Female };

struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    AdGender gender = AdGender::Unknown;
    int birthYear = 0, birthMonth = 0, birthDay = 0;
    bool childDirectedTagged = false;
    bool childDirected = false;
    std::map<std::string, std::string> extras;

    class Builder;
};

class AdRequest::Builder {
public:
    Builder& AddTestDevice(std::string id) {
        r_.testDevices.push_back(std::move(id));
        return *this;
    }
    Builder& AddKeyword(std::string k) {
        r_.keywords.push_back(std::move(k));
        return *this;
    }
    Builder& SetGender(AdGender g) {
        r_.gender = g;
        return *this;
    }
    Builder& SetBirthday(int year, int month, int day) {
        r_.birthYear = year;
        r_.birthMonth = month;
        r_.birthDay = day;
        return *this;
    }
    Builder& TagForChildDirectedTreatment(bool v) {
        r_.childDirectedTagged = true;
        r_.childDirected = v;
        return *this;
    }
    Builder& AddExtra(std::string k, std::string v) {
        r_.extras[std::move(k)] = std::move(v);
        return *this;
    }
    AdRequest Build() const { return r_; }

private:
    AdRequest r_;
};

} // namespace lb
