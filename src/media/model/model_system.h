// The start and end of the model system, its two handle types, and what the back ends call around a device's life.
#pragma once

#include "media/base/handle_table.h"
#include "media/model/model_records.h"

namespace varur {

struct ModelTables {
  HandleTable<ModelBaseRecord> bases{HandleType::kModelBase};
  HandleTable<ModelRecord> models{HandleType::kModel};
};

// Registers the handle types, only while a hardware back end offers a ModelDevice. Always 0.
int InitModelHandleTypes();
// Deletes every Model, then every base. Always 0.
int TerminateModelSystem();
bool IsModelSystemStarted();

// Only while started.
ModelTables& GetModelTables();

// Both complete a pending load first; null for an invalid handle or while the system is not started.
ModelBaseRecord* LookupModelBase(int base);
ModelRecord* LookupModel(int model);

// For whatever builds Models: makes the Model one of the base's holders. -1 for an invalid base.
int AttachModelToBase(ModelRecord& model, int base);

int DeleteAllModelHandles();
// Models hold their bases, so the Models of every base go first.
int DeleteAllModelBaseHandles();

int DetachModelAnimSlot(int model, int slot);
// Frame -1 and mesh -1 name the Model's own; mesh -1 a frame's; otherwise a mesh, within the frame when one is named.
int ReleaseModelReferenceList(int model, int frame, int first, int second, int mesh);
int ReleaseModelCollision(int model, int frame, int mesh);

// Device loss and restore.
int ReleaseAllModelVertexBuffers();
int RebuildAllModelVertexBuffers(bool async);
int ReleaseBaseVertexBuffers(int base);
// Only checks the handle: its load may still run.
int ReleaseModelVertexBuffers(int model);

}  // namespace varur
