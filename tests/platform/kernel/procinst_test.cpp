// Procedure instances: the procedure itself comes back, and every instance is counted
// until it is freed.
#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"

using namespace w16;

namespace {

void first_proc() {}
void second_proc() {}

TEST(KernelProcInstance, InstancesAreTheProcedureAndAreCounted) {
  const unsigned base = ProcInstanceCount();
  FARPROC a = MakeProcInstance(first_proc, 1);
  EXPECT_EQ(a, &first_proc);
  FARPROC a2 = MakeProcInstance(first_proc, 1);
  FARPROC b = MakeProcInstance(second_proc, 1);
  EXPECT_EQ(b, &second_proc);
  EXPECT_EQ(ProcInstanceCount(), base + 3);
  EXPECT_EQ(MakeProcInstance(nullptr, 1), nullptr);
  EXPECT_EQ(ProcInstanceCount(), base + 3) << "no procedure, no instance";

  FreeProcInstance(a);
  FreeProcInstance(b);
  EXPECT_EQ(ProcInstanceCount(), base + 1);
  FreeProcInstance(b);  // freed already: must not hide the one still live
  FreeProcInstance(nullptr);
  EXPECT_EQ(ProcInstanceCount(), base + 1);
  FreeProcInstance(a2);
  EXPECT_EQ(ProcInstanceCount(), base);
}

}  // namespace
