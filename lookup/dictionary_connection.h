#pragma once

#include "lookup/database.h"

namespace sonorix {

// The connection, its one transaction and the two statement objects a
// dictionary user needs: `qryRhymes` runs the search statements and
// `IBTimeTable` the scratch-table statements.
struct DictionaryConnection {
    Database Db;
    Transaction IBTransaction{Db};
    Statement qryRhymes{Db, IBTransaction};
    Statement IBTimeTable{Db, IBTransaction};
};

}  // namespace sonorix
