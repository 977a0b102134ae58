/*
 * Builds the empty video area as a frame filling the form, holding a top strip above the grid for
 * the tiles. Nothing is placed in the grid here.
 */
#include "view/video_area/center_form.h"

#include <QGridLayout>

#include "view/common/form_parts.h"

void Ui_MainMettingCenterFormUI::setupUi(QWidget* form) {
  using namespace client_mirel;
  if (form->objectName().isEmpty()) form->setObjectName("MainMettingCenterFormUI");
  form->resize(912, 678);

  frame = NewFrame("frame");
  frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  verticalLayout_3 = NewColumn(form);
  verticalLayout_3->setObjectName("verticalLayout_3");
  verticalLayout_3->addWidget(frame);

  frame_top = NewFrame("frame_top");
  grid_layout = new QGridLayout;
  grid_layout->setObjectName("grid_layout");
  grid_layout->setSpacing(4);
  verticalLayout = NewColumn(frame);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->addWidget(frame_top);
  verticalLayout->addStretch();
  // The grid has the only stretch factor above 0, so it takes the height that the strip leaves.
  verticalLayout->addLayout(grid_layout, 1);
  verticalLayout->addStretch();
}
