/*
 * Packs the saved car list and its pictures into one zip, and merges such a zip back into a store.
 * Export builds the whole zip in memory before it touches the target file. Restore works in stages
 * whose order matters: check the archive and its list, decode every car, read the garage, drop
 * known pictures, cut to the free places, choose names, and only then write. Refusals before that
 * last stage therefore have nothing to undo. A car and its picture are tied by place alone: car i
 * of the list belongs to BodyEntry(i).
 */
#include "game/records/garage_backup.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/image/png.h"
#include "engine/storage/asset_package.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/save_container.h"
#include "engine/storage/zip_writer.h"
#include "game/records/mgr_data.h"
#include "game/records/save_listing.h"

namespace game {

namespace {

// MakeGarageBackup writes this name and kKind, and RestoreGarage looks for both; with either
// changed, backups made before are refused.
constexpr const char* kListEntry = "garage.json";
constexpr const char* kKind = "toycar-garage";
// Bounds for a file from anywhere, all far above what a garage of 27 cars makes.
constexpr size_t kMaxBackupBytes = 64u << 20;
// Compared with EntrySize before Read is called, so a list that is too large is refused without
// being loaded.
constexpr int64_t kMaxListBytes = 1 << 20;
// A body of 640 by 320 at four bytes a pixel is 819200 bytes unpacked, well below these 4194304.
constexpr int64_t kMaxPictureBytes = 4 << 20;
constexpr size_t kMaxDecorations = 64;  // of one kind on one car
constexpr int32_t kMaxPieceId = 1000;   // body, wheel, roof light and decoration numbers

// Places count from 0 while messages count from 1: "bodies/0.png" is the picture of "car 1".
std::string BodyEntry(size_t place) { return "bodies/" + std::to_string(place) + ".png"; }

std::string Cars(int n) { return std::to_string(n) + (n == 1 ? " car" : " cars"); }

// `ok` and the counts keep their defaults, false and 0, so a refusal reports no partial work.
BackupOutcome Refused(std::string why) {
  BackupOutcome out;
  out.message = std::move(why);
  return out;
}

// The saved list as the store holds it, without setting a damaged one aside.
std::optional<std::vector<CarData>> StoredCars(engine::SavePackage& store, std::string& error) {
  // Failed must stay apart from Absent. An absent list is an empty garage that a restore may fill;
  // a failed read taken for an empty one would let RestoreGarage save a list without the cars
  // already there.
  engine::ReadStatus status = engine::ReadStatus::Absent;
  std::optional<std::vector<uint8_t>> value = store.LoadValue(MgrData::kCarListKey, &status);
  if (status == engine::ReadStatus::Failed) {
    error = "the garage cannot be read";
    return std::nullopt;
  }
  if (!value) return std::vector<CarData>{};
  std::string why;
  std::optional<std::vector<CarData>> cars = engine::DecodeSaveList(*value, CarDataSerializer(), why);
  if (!cars) error = "the garage's list is damaged (" + why + ")";
  return cars;
}

// Sets `out` only for an integer from `low` to `high`. A missing key, a text or a number written
// as 1.0 gives false and leaves `out` as it was.
bool ReadInt(const nlohmann::json& j, const char* key, int32_t low, int32_t high, int32_t& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return false;
  // Must come before the signed read: 18446744073709551615 would turn into -1 there, which is a
  // valid roof light. The cast of `high` relies on callers never passing a negative one.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(high)) return false;
  const int64_t v = it->get<int64_t>();
  if (v < low || v > high) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Needs exactly `count` numbers. `out` may be partly filled when this returns false, so the caller
// has to drop it.
bool ReadFloats(const nlohmann::json& j, const char* key, size_t count, float* out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    const nlohmann::json& v = (*it)[i];
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e6) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

// One bad entry fails the whole list, and with it the car. Numbers end at kMaxPieceId, far below
// kBadgeEntryID, so no prop from a backup can be taken for the badge entry when the saved list is
// read again.
bool ReadDecorations(const nlohmann::json& car, const char* key, std::vector<DecorateData>& out) {
  auto it = car.find(key);
  if (it == car.end() || !it->is_array() || it->size() > kMaxDecorations) return false;
  for (const nlohmann::json& j : *it) {
    if (!j.is_object()) return false;
    DecorateData d;
    float pos[3], rot[4];
    if (!ReadInt(j, "_ID", 0, kMaxPieceId, d.id_) || !ReadFloats(j, "_Pos", 3, pos) || !ReadFloats(j, "_Rot", 4, rot) ||
        !ReadInt(j, "_Ord", -100000, 100000, d.ord_))
      return false;
    d.pos_ = {pos[0], pos[1], pos[2]};
    d.rot_ = {rot[0], rot[1], rot[2], rot[3]};
    out.push_back(d);
  }
  return true;
}

// Every key is required except _Badges and _BodyName. Badges may be missing, but when present they
// must be a valid number; a car without them keeps 0.
std::optional<CarData> ReadCar(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  CarData car;
  if (!ReadInt(j, "_ID", 0, kMaxPieceId, car.id_) || !ReadInt(j, "_LeftWheelID", 0, kMaxPieceId, car.leftWheelID_) ||
      !ReadInt(j, "_RightWheelID", 0, kMaxPieceId, car.rightWheelID_) ||
      !ReadInt(j, "_TopLightID", -1, kMaxPieceId, car.topLightID_) || !ReadDecorations(j, "_Rockets", car.rockets_) ||
      !ReadDecorations(j, "_Smokes", car.smokes_) || !ReadDecorations(j, "_Props", car.props_))
    return std::nullopt;
  // The finish badges go with the car; a backup from before badges has none.
  if (j.contains("_Badges") && !ReadInt(j, "_Badges", 0, std::numeric_limits<int32_t>::max(), car.badges_))
    return std::nullopt;
  // The name is only a date to sort by; it is kept only when it has exactly the form the
  // game gives its pictures, and never becomes a path on its own.
  auto name = j.find("_BodyName");
  // A name of any other form is no error: bodyName_ stays empty, the car sorts as the oldest, and
  // RestoreGarage picks a name for it.
  if (name != j.end() && name->is_string() && IsBodyPictureName(name->get<std::string>()))
    car.bodyName_ = name->get<std::string>();
  return car;
}

// Keeps a car and its decoded picture together, so sorting and cutting the list cannot part them.
struct Restored {
  CarData car;
  engine::Image body;
};

// The sizes are compared too, because a 2 by 1 and a 1 by 2 picture can hold the same bytes.
bool SamePicture(const engine::Image& a, const engine::Image& b) {
  return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

// The newer of two cars by the date in their picture names (cars without one count as old).
bool Newer(const CarData& a, const CarData& b) { return a.bodyName_ > b.bodyName_; }

}  // namespace

// One car without a usable picture, or with an empty picture name, fails the whole backup, so a
// finished zip has a picture for each car it lists. `count` may be null.
std::optional<std::vector<uint8_t>> MakeGarageBackup(engine::SavePackage& store, std::string& error, int* count) {
  std::optional<std::vector<CarData>> cars = StoredCars(store, error);
  if (!cars) return std::nullopt;
  // The ordered kind of JSON keeps the keys as inserted, so the text starts with the kind and the
  // version.
  nlohmann::ordered_json list;
  list["kind"] = kKind;
  list["version"] = kBackupVersion;
  list["cars"] = CarListJson(*cars);
  std::vector<engine::ZipEntry> entries;
  const std::string text = list.dump(1);
  entries.push_back({kListEntry, std::vector<uint8_t>(text.begin(), text.end())});
  for (size_t i = 0; i < cars->size(); ++i) {
    const CarData& car = (*cars)[i];
    std::optional<engine::Image> body = car.bodyName_.empty() ? std::nullopt : store.LoadPicture(car.bodyName_);
    std::optional<std::vector<uint8_t>> png = body ? engine::EncodePng(*body) : std::nullopt;
    if (!png) {
      error = "the picture of car " + std::to_string(i + 1) + " cannot be read";
      return std::nullopt;
    }
    entries.push_back({BodyEntry(i), std::move(*png)});
  }
  std::optional<std::vector<uint8_t>> zip = engine::WriteZip(entries);
  if (!zip) error = "the garage is too large for one backup";
  if (count) *count = static_cast<int>(cars->size());
  return zip;
}

BackupOutcome ExportGarage(engine::SavePackage& store, const std::filesystem::path& file) {
  std::string error;
  int cars = 0;
  std::optional<std::vector<uint8_t>> zip = MakeGarageBackup(store, error, &cars);
  if (!zip) return Refused("No backup made: " + error);
  std::error_code ec;
  // A folder that cannot be made is not reported here; the write below then fails and gives the
  // message. Passing `ec` keeps the call from throwing.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!engine::WriteFileAtomic(file, *zip)) return Refused("No backup made: " + file.string() + " cannot be written");
  BackupOutcome out;
  out.ok = true;
  out.cars = cars;
  out.message = "Backed up " + Cars(cars) + " to " + file.string();
  return out;
}

BackupOutcome RestoreGarage(engine::SavePackage& store, std::vector<uint8_t> backup, std::time_t now) {
  const char* kNothing = "Nothing restored: ";
  // ImportGarage already limits what it reads; this covers callers that hand over bytes directly.
  if (backup.size() > kMaxBackupBytes) return Refused(std::string(kNothing) + "the file is too large for a backup");
  // Opening refuses archives with unsafe entry paths.
  std::unique_ptr<engine::AssetPackage> zip = engine::AssetPackage::OpenBytes("garage backup", std::move(backup));
  if (!zip) return Refused(std::string(kNothing) + "the file is not a garage backup");
  const std::vector<std::string> entries = zip->List();
  if (entries.size() > MgrData::kMaxCars + 1) return Refused(std::string(kNothing) + "the file holds too many files");
  const std::optional<int64_t> listSize = zip->EntrySize(kListEntry);
  if (!listSize) return Refused(std::string(kNothing) + "the file is not a garage backup");
  if (*listSize > kMaxListBytes) return Refused(std::string(kNothing) + "the car list is too large");
  std::optional<std::vector<uint8_t>> text = zip->Read(kListEntry);
  if (!text) return Refused(std::string(kNothing) + "the car list cannot be read");
  // The last argument turns parse exceptions off. Broken text gives a discarded value, which is
  // not an object and is refused next.
  const nlohmann::json list = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
  if (!list.is_object() || list.value("kind", std::string()) != kKind)
    return Refused(std::string(kNothing) + "the file is not a garage backup");
  auto version = list.find("version");
  if (version == list.end() || !version->is_number_integer())
    return Refused(std::string(kNothing) + "the file is not a garage backup");
  if (version->get<int64_t>() < 1) return Refused(std::string(kNothing) + "the file is not a garage backup");
  if (version->get<int64_t>() > kBackupVersion)
    return Refused(std::string(kNothing) + "the backup was made by a newer version of the game");
  auto carsJson = list.find("cars");
  if (carsJson == list.end() || !carsJson->is_array() || carsJson->size() > MgrData::kMaxCars)
    return Refused(std::string(kNothing) + "the car list is damaged");
  // The list's entry was found above and each car's picture is looked up below, so an equal count
  // leaves no place for anything else: 3 cars need exactly 4 entries.
  if (entries.size() != carsJson->size() + 1)
    return Refused(std::string(kNothing) + "the file holds files that are not cars");

  // All cars are decoded before the garage is read, so damage in the last one still stops the
  // first from being added.
  std::vector<Restored> restored;
  for (size_t i = 0; i < carsJson->size(); ++i) {
    const std::string place = "car " + std::to_string(i + 1);
    std::optional<CarData> car = ReadCar((*carsJson)[i]);
    if (!car) return Refused(std::string(kNothing) + "the record of " + place + " is damaged");
    const std::optional<int64_t> size = zip->EntrySize(BodyEntry(i));
    if (!size) return Refused(std::string(kNothing) + "the picture of " + place + " is missing");
    if (*size > kMaxPictureBytes) return Refused(std::string(kNothing) + "the picture of " + place + " is too large");
    std::optional<std::vector<uint8_t>> png = zip->Read(BodyEntry(i));
    std::optional<engine::Image> body =
        png ? engine::DecodePng(*png, std::max(kBodyPictureWidth, kBodyPictureHeight)) : std::nullopt;
    if (!body) return Refused(std::string(kNothing) + "the picture of " + place + " is damaged");
    // DecodePng gets only the longer side, 640, as its limit, so the exact width and height still
    // have to be tested.
    if (body->width != kBodyPictureWidth || body->height != kBodyPictureHeight)
      return Refused(std::string(kNothing) + "the picture of " + place + " is not a car's picture");
    restored.push_back({std::move(*car), std::move(*body)});
  }

  std::string error;
  std::optional<std::vector<CarData>> garage = StoredCars(store, error);
  if (!garage) return Refused(std::string(kNothing) + error);
  // Tested before the first picture is saved, so a read-only store gets this message and not one
  // about a failed write.
  if (!store.Writable()) return Refused(std::string(kNothing) + "the garage can only be read");

  BackupOutcome out;
  out.cars = static_cast<int>(restored.size());
  // A car counts as there when its painted picture is, pixel for pixel.
  std::multimap<size_t, engine::Image> known;
  // The hash only narrows the search. Different pictures may share one, which is why `known` is a
  // multimap and isKnown compares the pixels.
  auto hashOf = [](const engine::Image& image) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(image.rgba.data()), image.rgba.size()));
  };
  auto isKnown = [&](const engine::Image& image) {
    auto [from, to] = known.equal_range(hashOf(image));
    return std::any_of(from, to, [&](const auto& k) { return SamePicture(k.second, image); });
  };
  std::set<std::string> names;
  for (const CarData& car : *garage) {
    // The name is reserved even when its picture cannot be loaded. Such a car cannot be
    // recognised, so its copy in the backup counts as new.
    names.insert(car.bodyName_);
    if (std::optional<engine::Image> body = store.LoadPicture(car.bodyName_)) known.emplace(hashOf(*body), std::move(*body));
  }
  std::vector<Restored> fresh;
  for (Restored& r : restored) {
    if (isKnown(r.body)) {
      ++out.alreadyThere;
      continue;
    }
    // Also catches a picture that appears twice in the same backup: the second is counted in
    // alreadyThere. The picture is copied here because the next line moves the original into
    // `fresh`.
    known.emplace(hashOf(r.body), r.body);
    fresh.push_back(std::move(r));
  }
  // Stable, so cars with equal or empty names keep their order from the backup.
  std::stable_sort(fresh.begin(), fresh.end(), [](const Restored& a, const Restored& b) { return Newer(a.car, b.car); });
  // The sizes are unsigned, so a garage over the limit would wrap to a huge room without the test.
  // With 25 of 27 places used, room is 2, and 5 fresh cars leave 3 out.
  const size_t room = garage->size() < MgrData::kMaxCars ? MgrData::kMaxCars - garage->size() : 0;
  if (fresh.size() > room) {
    out.leftOut = static_cast<int>(fresh.size() - room);
    fresh.resize(room);
  }
  // Each picture under a name no car and no file has: the backup's own when it can be kept.
  auto taken = [&](const std::string& name) {
    std::error_code ec;
    return names.contains(name) || std::filesystem::exists(store.DataDir() / name, ec);
  };
  // Carries on from car to car, so each search starts at the last name given and not at `now`
  // again.
  std::time_t when = now;
  for (Restored& r : fresh) {
    if (r.car.bodyName_.empty() || taken(r.car.bodyName_)) {
      std::string name = BodyPictureName(when);
      for (int tries = 0; taken(name) && tries < 100000; ++tries) name = BodyPictureName(++when);
      r.car.bodyName_ = name;
    }
    // Reserves the name at once; no picture is on disk yet, so the file test alone would let two
    // restored cars share one.
    names.insert(r.car.bodyName_);
  }

  // Pictures first, then the list that names them in one transaction: cut short, the garage
  // is the old one, with at most pictures no car lists (removed at the next start).
  std::vector<std::string> written;
  auto undo = [&] {
    for (const std::string& name : written) store.DeletePicture(name);
  };
  for (const Restored& r : fresh) {
    if (!store.SavePicture(r.car.bodyName_, r.body)) {
      undo();
      return Refused(std::string(kNothing) + "a picture could not be written");
    }
    // Noted only after a successful write to a name that was free, so undo removes pictures of
    // this restore and none of the garage's own.
    written.push_back(r.car.bodyName_);
  }
  std::vector<CarData> incoming;
  // Moves the cars out but leaves `fresh` at its length, which is still needed for out.added.
  for (Restored& r : fresh) incoming.push_back(std::move(r.car));
  std::vector<CarData> merged;
  std::merge(garage->begin(), garage->end(), incoming.begin(), incoming.end(), std::back_inserter(merged), Newer);
  // With nothing new the list is not written at all, and the result is still ok with 0 cars added.
  if (!fresh.empty() && !store.SaveList(MgrData::kCarListKey, merged, CarDataSerializer{})) {
    undo();
    return Refused(std::string(kNothing) + "the garage could not be written");
  }
  out.ok = true;
  out.added = static_cast<int>(fresh.size());
  out.message = "Restored " + Cars(out.added);
  if (out.alreadyThere > 0) out.message += ", " + std::to_string(out.alreadyThere) + " already in the garage";
  if (out.leftOut > 0) out.message += ", " + std::to_string(out.leftOut) + " left out: the garage holds 27";
  return out;
}

// ReadWholeFile gets the size limit itself, so a huge file is refused before RestoreGarage sees
// any bytes.
BackupOutcome ImportGarage(engine::SavePackage& store, const std::filesystem::path& file, std::time_t now) {
  std::optional<std::vector<uint8_t>> bytes = engine::ReadWholeFile(file, kMaxBackupBytes);
  if (!bytes) return Refused("Nothing restored: " + file.string() + " cannot be read or is too large");
  return RestoreGarage(store, std::move(*bytes), now);
}

}  // namespace game
