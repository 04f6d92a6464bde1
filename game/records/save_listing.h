// The saved car list as JSON, every field of every record in stored order: what
// `toycar --print-saves` shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/save_package.h"
#include "game/records/car_data.h"

namespace game {

nlohmann::ordered_json CarListJson(const std::vector<CarData>& cars);

// Reads the list without touching the store (a damaged list is reported, not set aside);
// an empty array only when nothing is saved, nullopt with `error` set when the list is
// damaged or the store cannot be read at all.
std::optional<nlohmann::ordered_json> SavedCarsJson(engine::SavePackage& store, std::string& error);

}  // namespace game
