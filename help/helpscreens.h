#pragma once

#include "help/helpform.h"
#include "platform/singleinstance.h"

// The help screens behind the "?" buttons, one class each, in start-up order.
namespace help {

// Help on the grating position.
class TKestrovaPositionHelpForm : public HelpForm,
                                  public platform::SingleInstance<TKestrovaPositionHelpForm> {
    Q_OBJECT
public:
    TKestrovaPositionHelpForm();
};

// Help on the wavelength.
class TKestrovaWavelengthHelpForm : public HelpForm,
                                    public platform::SingleInstance<TKestrovaWavelengthHelpForm> {
    Q_OBJECT
public:
    TKestrovaWavelengthHelpForm();
};

// Help on the grating line-pair spacing.
class TKestrovaSpacingHelpForm : public HelpForm,
                                 public platform::SingleInstance<TKestrovaSpacingHelpForm> {
    Q_OBJECT
public:
    TKestrovaSpacingHelpForm();
};

// Help on the F-number of the test beam.
class TKestrovaFNOHelpForm : public HelpForm,
                             public platform::SingleInstance<TKestrovaFNOHelpForm> {
    Q_OBJECT
public:
    TKestrovaFNOHelpForm();
};

// Help on the shape of a turned edge.
class TKestrovaEdgeShapeForm : public HelpForm,
                               public platform::SingleInstance<TKestrovaEdgeShapeForm> {
    Q_OBJECT
public:
    TKestrovaEdgeShapeForm();
};

// Help on the direction of a turned edge.
class TKestrovaEdgeDirectionHelpForm
    : public HelpForm,
      public platform::SingleInstance<TKestrovaEdgeDirectionHelpForm> {
    Q_OBJECT
public:
    TKestrovaEdgeDirectionHelpForm();
};

// Help on the good fraction of a turned edge.
class TKestrovaGoodFractionHelpForm
    : public HelpForm,
      public platform::SingleInstance<TKestrovaGoodFractionHelpForm> {
    Q_OBJECT
public:
    TKestrovaGoodFractionHelpForm();
};

// Help on the amount of edge turn.
class TRonchiEdgeTurnAmountHelpForm
    : public HelpForm,
      public platform::SingleInstance<TRonchiEdgeTurnAmountHelpForm> {
    Q_OBJECT
public:
    TRonchiEdgeTurnAmountHelpForm();
};

// Help on the reference band width of a turned edge.
class TRonchiReferenceBandWidthHelpForm
    : public HelpForm,
      public platform::SingleInstance<TRonchiReferenceBandWidthHelpForm> {
    Q_OBJECT
public:
    TRonchiReferenceBandWidthHelpForm();
};

// Help on the bending of the first band.
class TRonchiSABendAmountHelpForm : public HelpForm,
                                    public platform::SingleInstance<TRonchiSABendAmountHelpForm> {
    Q_OBJECT
public:
    TRonchiSABendAmountHelpForm();
};

// Help on the band 0-1 span.
class TRonchiCentreSpanHelpForm : public HelpForm,
                                  public platform::SingleInstance<TRonchiCentreSpanHelpForm> {
    Q_OBJECT
public:
    TRonchiCentreSpanHelpForm();
};

// Help on the band shape around an isolated defect.
class TRonchiIsolatedDefectShapeHelpForm
    : public HelpForm,
      public platform::SingleInstance<TRonchiIsolatedDefectShapeHelpForm> {
    Q_OBJECT
public:
    TRonchiIsolatedDefectShapeHelpForm();
};

// Help on the maximum band deformation.
class TRonchiIsolatedMaxDeformationHelpForm
    : public HelpForm,
      public platform::SingleInstance<TRonchiIsolatedMaxDeformationHelpForm> {
    Q_OBJECT
public:
    TRonchiIsolatedMaxDeformationHelpForm();
};

// Help on the extent of an isolated defect.
class TRonchiIsolatedExtentHelpForm
    : public HelpForm,
      public platform::SingleInstance<TRonchiIsolatedExtentHelpForm> {
    Q_OBJECT
public:
    TRonchiIsolatedExtentHelpForm();
};

// Help on the overall shape of the bands.
class TRonchiSAdirectionHelpForm : public HelpForm,
                                   public platform::SingleInstance<TRonchiSAdirectionHelpForm> {
    Q_OBJECT
public:
    TRonchiSAdirectionHelpForm();
};

} // namespace help
