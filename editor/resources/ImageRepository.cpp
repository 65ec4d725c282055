#include "editor/resources/ImageRepository.h"

TImageRepository* ImageRepository = nullptr;

TImageRepository::TImageRepository(TComponent* owner) : TForm(owner, "ImageRepository") { SetCaption("创建图像库"); }
