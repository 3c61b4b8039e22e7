/*
 * Converts the check-in counters to and from JSON text and supplies the first-start values.
 * Reading is strict about types and ranges but lenient about absent or unknown keys: each known
 * key goes through a typed reader that throws DataFormatError naming the key. Writing and reading
 * share the habit map's order, so the order of habits survives a save and a load.
 */
#include "src/checkin/SignDataModel.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "src/core/WholeNumber.h"
#include "src/models/LocalData.h"
#include "src/models/StoreJson.h"

namespace KeltoProject::Models {

namespace {

using Json = nlohmann::ordered_json;

// Serves only to recognise the file; a key handled in FromJson but absent here would not count as
// one of ours.
constexpr const char* kKeys[] = {"SignCountToday",        "ThisDate",   "SignCount", "SignDays",
                                 "SignDataSingle",        "SignStatus", "SignSettingItemStatus"};

int32_t ReadInt(const Json& value, const char* key) {
    // 3.0 is refused here as a non-integer, while 2147483648 passes and fails the 32-bit range
    // check below.
    if (!value.is_number_integer())
        throw DataFormatError(std::string(key) + " is not a whole number");
    if (const auto v = Commons::WholeNumber<int32_t>(value)) return *v;
    throw DataFormatError(std::string(key) + " is out of range");
}

bool ReadBool(const Json& value, const char* key) {
    if (!value.is_boolean()) throw DataFormatError(std::string(key) + " is not true or false");
    return value.get<bool>();
}

// T is named by the caller since no argument reveals it. An error names the whole map's key, not
// the habit at fault.
template <class T, class ReadOne>
HabitMap<T> ReadMap(const Json& value, const char* key, ReadOne readOne) {
    if (!value.is_object()) throw DataFormatError(std::string(key) + " is not an object");
    HabitMap<T> map;
    for (const auto& [name, entry] : value.items()) map[name] = readOne(entry, key);
    return map;
}

template <class T>
Json WriteMap(const HabitMap<T>& map) {
    Json out = Json::object();
    for (const auto& [name, value] : map) out[name] = value;
    return out;
}

}  // namespace

// These names are also the map keys written to the file, so renaming one leaves existing counts
// under the old name.
const std::vector<std::string>& SignDataModel::Habits() {
    static const std::vector<std::string> habits = {
        "读书", "散步", "运动", "吃早餐", "学习", "看新闻", "日行一善", "做计划", "早睡早起"};
    return habits;
}

SignDataModel SignDataModel::Defaults() {
    SignDataModel model;
    for (const auto& habit : Habits()) {
        model.SignDataSingle[habit] = 0;
        model.SignStatus[habit] = false;
        model.SignSettingItemStatus[habit] = true;
    }
    return model;
}

std::string SignDataModel::ToJson() const {
    Json out = Json::object();
    out["SignCountToday"] = SignCountToday;
    out["ThisDate"] = StoreJson::FormatDateTime(ThisDate);
    out["SignCount"] = SignCount;
    out["SignDays"] = SignDays;
    out["SignDataSingle"] = WriteMap(SignDataSingle);
    out["SignStatus"] = WriteMap(SignStatus);
    out["SignSettingItemStatus"] = WriteMap(SignSettingItemStatus);
    return out.dump();
}

SignDataModel SignDataModel::FromJson(std::string_view json) {
    // With exceptions off, bad text yields a discarded value, which the next line turns into a
    // DataFormatError.
    const Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded()) throw DataFormatError("the check-in file is not JSON");
    if (!doc.is_object()) throw DataFormatError("the check-in file is not a JSON object");
    // Missing counters keep their defaults, but JSON holding none of them is not our file.
    if (std::none_of(std::begin(kKeys), std::end(kKeys),
                     [&doc](const char* key) { return doc.contains(key); })) {
        throw DataFormatError("the check-in file holds none of the counters");
    }
    // Filled locally, so a throw halfway leaves the caller's model as it was. {"SignCount":12}
    // alone gives 12, the 2020-01-01 date and empty maps; unknown keys are skipped and so vanish
    // at the next save.
    SignDataModel model;
    for (const auto& [key, value] : doc.items()) {
        if (key == "SignCountToday") {
            model.SignCountToday = ReadInt(value, "SignCountToday");
        } else if (key == "ThisDate") {
            if (!value.is_string()) throw DataFormatError("ThisDate is not a text");
            model.ThisDate = StoreJson::ParseDateTime(value.get<std::string>());
        } else if (key == "SignCount") {
            model.SignCount = ReadInt(value, "SignCount");
        } else if (key == "SignDays") {
            model.SignDays = ReadInt(value, "SignDays");
        } else if (key == "SignDataSingle") {
            model.SignDataSingle = ReadMap<int32_t>(value, "SignDataSingle", ReadInt);
        } else if (key == "SignStatus") {
            model.SignStatus = ReadMap<bool>(value, "SignStatus", ReadBool);
        } else if (key == "SignSettingItemStatus") {
            model.SignSettingItemStatus = ReadMap<bool>(value, "SignSettingItemStatus", ReadBool);
        }
    }
    return model;
}

}  // namespace KeltoProject::Models
