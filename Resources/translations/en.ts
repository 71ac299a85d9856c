<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English catalogue of the studio (the world edition). Each subsystem adds the keys it shows. -->
<TS version="2.1" language="en_US">
<context>
    <name>ProgressPlate</name>
    <message>
        <source>Processing</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>completed</translation>
    </message>
    <message>
        <source>#OrbSessionLoadingProgress</source>
        <translation>Loading the session</translation>
    </message>
    <message>
        <source>#OrbSessionSavingProgress</source>
        <translation>Saving the session</translation>
    </message>
    <message>
        <source>#VideoLoopDetection</source>
        <translation>Finding one turn in the video</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Rebuild</source>
        <translation>Rebuild</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Rename SKU</source>
        <translation>Rename SKU</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Couldn't compress wrl file.</source>
        <translation>Couldn't compress wrl file.</translation>
    </message>
    <message>
        <source>#NotPrintableModel</source>
        <translation>The model can't be printed in 3D.</translation>
    </message>
    <message>
        <source>StartListen: Device not opened</source>
        <translation>StartListen: Device not opened</translation>
    </message>
    <message>
        <source>EndListen: Device not opened</source>
        <translation>EndListen: Device not opened</translation>
    </message>
    <message>
        <source>Couldn't create RAW device from %s, should &gt;0 frames</source>
        <translation>Couldn't create RAW device from %s, should &gt;0 frames</translation>
    </message>
    <message>
        <source>Couldn't open file %s</source>
        <translation>Couldn't open file %s</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>Warning: librealsense had some problems with camera initialization. All distortion coefficients 2D-&gt;3D are 0</source>
        <translation>Warning: librealsense had some problems with camera initialization. All distortion coefficients 2D-&gt;3D are 0</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>#OrbSessionNotEnoughMemoryForAllocation</source>
        <translation>There is not enough graphics memory to load this scan.</translation>
    </message>
    <message>
        <source>Couldn't find background composition</source>
        <translation>Couldn't find background composition</translation>
    </message>
    <message>
        <source>Couldn't find composition</source>
        <translation>Couldn't find composition</translation>
    </message>
    <message>
        <source>Depth data in back shot is not found</source>
        <translation>Depth data in back shot is not found</translation>
    </message>
    <message>
        <source>Depth is out of Z range</source>
        <translation>Depth is out of Z range</translation>
    </message>
    <message>
        <source>Flat regions to generate a plane was not found in backshot</source>
        <translation>Flat regions to generate a plane was not found in backshot</translation>
    </message>
    <message>
        <source>Only grayscale CV_8U type source images allowed in function PaintFreeZones</source>
        <translation>Only grayscale CV_8U type source images allowed in function PaintFreeZones</translation>
    </message>
    <message>
        <source>KernelDepth can't be greater than Depth: %d &lt;= %d</source>
        <translation>KernelDepth can't be greater than Depth: %d &lt;= %d</translation>
    </message>
    <message>
        <source>No oriented points to build a surface from</source>
        <translation>No oriented points to build a surface from</translation>
    </message>
    <message>
        <source>The surface reconstruction failed: %s</source>
        <translation>The surface reconstruction failed: %s</translation>
    </message>
    <message>
        <source>The surface reconstruction failed</source>
        <translation>The surface reconstruction failed</translation>
    </message>
    <message>
        <source>Not enough memory for the surface reconstruction</source>
        <translation>Not enough memory for the surface reconstruction</translation>
    </message>
    <message>
        <source>Couldn't read version</source>
        <translation>Couldn't read version</translation>
    </message>
    <message>
        <source>Wrong file version: %d</source>
        <translation>Wrong file version: %d</translation>
    </message>
    <message>
        <source>Can't read %d frame in %s device</source>
        <translation>Can't read %d frame in %s device</translation>
    </message>
    <message>
        <source>Write stream is open</source>
        <translation>Write stream is open</translation>
    </message>
    <message>
        <source>Read stream is open</source>
        <translation>Read stream is open</translation>
    </message>
    <message>
        <source>File name is empty</source>
        <translation>File name is empty</translation>
    </message>
    <message>
        <source>Can't seek to %d in file %s</source>
        <translation>Can't seek to %d in file %s</translation>
    </message>
    <message>
        <source>The frames of file %s do not start after its header</source>
        <translation>The frames of file %s do not start after its header</translation>
    </message>
    <message>
        <source>The file %s was not finished: it has no index</source>
        <translation>The file %s was not finished: it has no index</translation>
    </message>
    <message>
        <source>The index of file %s lies outside the file</source>
        <translation>The index of file %s lies outside the file</translation>
    </message>
    <message>
        <source>No additional file name specified</source>
        <translation>No additional file name specified</translation>
    </message>
    <message>
        <source>No device data loaded to additional file</source>
        <translation>No device data loaded to additional file</translation>
    </message>
    <message>
        <source>Additional file not found while reading</source>
        <translation>Additional file not found while reading</translation>
    </message>
    <message>
        <source>Additional file not found while writing</source>
        <translation>Additional file not found while writing</translation>
    </message>
    <message>
        <source>Range start position is out of additional file data range</source>
        <translation>Range start position is out of additional file data range</translation>
    </message>
    <message>
        <source>Range end position is out of additional file data range</source>
        <translation>Range end position is out of additional file data range</translation>
    </message>
    <message>
        <source>No deviceId = %d in additional file info</source>
        <translation>No deviceId = %d in additional file info</translation>
    </message>
    <message>
        <source>No frameId = %d in additional file info</source>
        <translation>No frameId = %d in additional file info</translation>
    </message>
    <message>
        <source>You're trying to write frame out of device frame range</source>
        <translation>You're trying to write frame out of device frame range</translation>
    </message>
    <message>
        <source>You're trying to get frame out of device frame range</source>
        <translation>You're trying to get frame out of device frame range</translation>
    </message>
    <message>
        <source>You're trying to move stream cursor out of range</source>
        <translation>You're trying to move stream cursor out of range</translation>
    </message>
    <message>
        <source>Error in ReadNextFrame</source>
        <translation>Error in ReadNextFrame</translation>
    </message>
    <message>
        <source>Video object has no file name</source>
        <translation>Video object has no file name</translation>
    </message>
    <message>
        <source>Can not rename file while postprocessing</source>
        <translation>Can not rename file while postprocessing</translation>
    </message>
    <message>
        <source>Can't load Obj File: %s</source>
        <translation>Can't load Obj File: %s</translation>
    </message>
    <message>
        <source>Loading Obj File Has Failed. Invalid Obj File %s</source>
        <translation>Loading Obj File Has Failed. Invalid Obj File %s</translation>
    </message>
    <message>
        <source>Error. Isolated face detected.</source>
        <translation>Error. Isolated face detected.</translation>
    </message>
    <message>
        <source>Error. Cannot circumvent border from non-border face.</source>
        <translation>Error. Cannot circumvent border from non-border face.</translation>
    </message>
    <message>
        <source>Rejected, please define one or more sensors</source>
        <translation>Rejected, please define one or more sensors</translation>
    </message>
    <message>
        <source>Capture still progress</source>
        <translation>Capture still progress</translation>
    </message>
    <message>
        <source>No devices in video!</source>
        <translation>No devices in video!</translation>
    </message>
    <message>
        <source>Invalid listeners count</source>
        <translation>Invalid listeners count</translation>
    </message>
    <message>
        <source>Corrupted video. Frames count must be equal for all timelines</source>
        <translation>Corrupted video. Frames count must be equal for all timelines</translation>
    </message>
    <message>
        <source>Time out!</source>
        <translation>Time out!</translation>
    </message>
    <message>
        <source>Couldn't load file: %s</source>
        <translation>Couldn't load file: %s</translation>
    </message>
    <message>
        <source>Groups are empty</source>
        <translation>Groups are empty</translation>
    </message>
    <message>
        <source>Error. Invalid result filename.</source>
        <translation>Error. Invalid result filename.</translation>
    </message>
    <message>
        <source>Error. Failed to create new MTL file.</source>
        <translation>Error. Failed to create new MTL file.</translation>
    </message>
    <message>
        <source>Error. Failed to create new OBJ file.</source>
        <translation>Error. Failed to create new OBJ file.</translation>
    </message>
    <message>
        <source>Failed to create new WRL file.</source>
        <translation>Failed to create new WRL file.</translation>
    </message>
    <message>
        <source>Exactly one atlas required for export to WRL format.</source>
        <translation>Exactly one atlas required for export to WRL format.</translation>
    </message>
    <message>
        <source>Exactly one atlas required for export to WRL format. Saving in OBJ format.</source>
        <translation>Exactly one atlas required for export to WRL format. Saving in OBJ format.</translation>
    </message>
    <message>
        <source>No pixels from shots are used. Export failed.</source>
        <translation>No pixels from shots are used. Export failed.</translation>
    </message>
    <message>
        <source>Couldn't find device %s, please select another pair</source>
        <translation>Couldn't find device %s, please select another pair</translation>
    </message>
    <message>
        <source>Invalid source file: %s</source>
        <translation>Invalid source file: %s</translation>
    </message>
    <message>
        <source>Could not load OBJ file: %s</source>
        <translation>Could not load OBJ file: %s</translation>
    </message>
    <message>
        <source>Invalid OBJ file: %s</source>
        <translation>Invalid OBJ file: %s</translation>
    </message>
    <message>
        <source>Could not load MTL file: %s</source>
        <translation>Could not load MTL file: %s</translation>
    </message>
    <message>
        <source>Invalid MTL file: %s</source>
        <translation>Invalid MTL file: %s</translation>
    </message>
    <message>
        <source>Error. Invalid input file extension (expected .obj)</source>
        <translation>Error. Invalid input file extension (expected .obj)</translation>
    </message>
    <message>
        <source>Error. Invalid input file extension (expected .mtl)</source>
        <translation>Error. Invalid input file extension (expected .mtl)</translation>
    </message>
    <message>
        <source>Couldn't create obj file.</source>
        <translation>Couldn't create obj file.</translation>
    </message>
    <message>
        <source>Couldn't create obj file. Incorrect file name</source>
        <translation>Couldn't create obj file. Incorrect file name</translation>
    </message>
    <message>
        <source>Couldn't create obj file. Please make sure the resulting filename doesn't contain spaces.</source>
        <translation>Couldn't create obj file. Please make sure the resulting filename doesn't contain spaces.</translation>
    </message>
    <message>
        <source>Couldn't create wrl file.</source>
        <translation>Couldn't create wrl file.</translation>
    </message>
    <message>
        <source>Couldn't create wrl file. Incorrect file name</source>
        <translation>Couldn't create wrl file. Incorrect file name</translation>
    </message>
    <message>
        <source>Couldn't create wrl file. Please make sure the resulting filename doesn't contain spaces.</source>
        <translation>Couldn't create wrl file. Please make sure the resulting filename doesn't contain spaces.</translation>
    </message>
    <message>
        <source>Couldn't save model. Please make sure the resulting filename doesn't contain spaces.</source>
        <translation>Couldn't save model. Please make sure the resulting filename doesn't contain spaces.</translation>
    </message>
    <message>
        <source>Current format is not supported.</source>
        <translation>Current format is not supported.</translation>
    </message>
    <message>
        <source>Impossible to create atlas without resizing. Resizing textures and trying again.</source>
        <translation>Impossible to create atlas without resizing. Resizing textures and trying again.</translation>
    </message>
    <message>
        <source>#CanonMemoryFull</source>
        <translation>The camera's memory card is full. Free some space on it or insert another card.</translation>
    </message>
    <message>
        <source>#CanonNoDisk</source>
        <translation>The camera has no usable memory card. Insert a card or check the one inserted.</translation>
    </message>
    <message>
        <source>Couldn't find chessboard corners for device %s</source>
        <translation>Couldn't find chessboard corners for device %s</translation>
    </message>
    <message>
        <source>Couldn't calculate chessboard plane for device %s</source>
        <translation>Couldn't calculate chessboard plane for device %s</translation>
    </message>
    <message>
        <source>Camera don't have points</source>
        <translation>Camera don't have points</translation>
    </message>
    <message>
        <source>Couldn't find red sphere</source>
        <translation>Couldn't find red sphere</translation>
    </message>
    <message>
        <source>Couldn't find yellow sphere</source>
        <translation>Couldn't find yellow sphere</translation>
    </message>
    <message>
        <source>Couldn't find blue sphere</source>
        <translation>Couldn't find blue sphere</translation>
    </message>
    <message>
        <source>Couldn't find green sphere</source>
        <translation>Couldn't find green sphere</translation>
    </message>
    <message>
        <source>Should be &gt;= 2 sphere sets</source>
        <translation>Should be &gt;= 2 sphere sets</translation>
    </message>
    <message>
        <source>Should be 4 or more constoll points</source>
        <translation>Should be 4 or more constoll points</translation>
    </message>
    <message>
        <source>Could not triangulate</source>
        <translation>Could not triangulate</translation>
    </message>
    <message>
        <source>Iteration failed</source>
        <translation>Iteration failed</translation>
    </message>
    <message>
        <source>Could not delete tmp file: </source>
        <translation>Could not delete tmp file: </translation>
    </message>
    <message>
        <source>Couldn't create parametrizable patch</source>
        <translation>Couldn't create parametrizable patch</translation>
    </message>
    <message>
        <source>Couldn't parametrize patch</source>
        <translation>Couldn't parametrize patch</translation>
    </message>
    <message>
        <source>#UploadConnectionLost</source>
        <translation>The upload failed: the connection to the storage did not come back.</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#RebuildModel</source>
        <translation>There is no mesh to cut yet. Rebuild the model first?</translation>
    </message>
    <message>
        <source>#AppNameRu</source>
        <translation>Revidovuz Studio</translation>
    </message>
    <message>
        <source>#AppNameWorld</source>
        <translation>Revidovuz Studio</translation>
    </message>
    <message>
        <source>#CantAccessPath</source>
        <translation>Cannot access the path %1</translation>
    </message>
    <message>
        <source>#ClearLocksIfMistake</source>
        <translation>If no one is using the file, delete the file with the .lock extension next to it and try again.</translation>
    </message>
    <message>
        <source>#CopyrightRu</source>
        <translation>© %1 Revidovuz. All rights reserved.</translation>
    </message>
    <message>
        <source>#CopyrightWorld</source>
        <translation>© %1 Revidovuz. All rights reserved.</translation>
    </message>
    <message>
        <source>#FileHasBeenLocked</source>
        <translation>The file %1 is open in another program:</translation>
    </message>
    <message>
        <source>#FileMightBeLocked</source>
        <translation>The file %1 might be open in another program.</translation>
    </message>
    <message>
        <source>#FolderNotAvailable</source>
        <translation>The folder %1 is not available.</translation>
    </message>
    <message>
        <source>#NotEnoughtDiscSpace</source>
        <translation>There is not enough space on the disk %1. At least %2 GB of free space is needed.</translation>
    </message>
    <message>
        <source>#Version</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>#VersionIsUpToDate</source>
        <translation>You have the latest version of the program.</translation>
    </message>
    <message>
        <source>#NewVersionIsAvailable</source>
        <translation>A new version of the program is available. Download it?</translation>
    </message>
    <message>
        <source>#DownloadProblem</source>
        <translation>The new version could not be downloaded. Try again later.</translation>
    </message>
    <message>
        <source>#ConnectionProblem</source>
        <translation>There is no connection to the server. Check your internet connection.</translation>
    </message>
    <message>
        <source>#ProxyConnectionError</source>
        <translation>Cannot connect through the proxy server. Check the proxy settings.</translation>
    </message>
    <message>
        <source>#ProxyConnectionErrorAt</source>
        <translation>Cannot connect through the proxy server %1. Check the proxy settings.</translation>
    </message>
    <message>
        <source>#ProxyRefusedTheCloud</source>
        <translation>The proxy server %1 did not open the connection to the cloud. Check the proxy settings or ask your network administrator.</translation>
    </message>
    <message>
        <source>#ProxyAsksForCredentials</source>
        <translation>The proxy server %1 asks for a user name and password: those in the proxy settings are missing or wrong.</translation>
    </message>
    <message>
        <source>#ProxyUnreachable</source>
        <translation>The proxy server %1 cannot be reached or has closed the connection.</translation>
    </message>
    <message>
        <source>#ProxyConnectionFailed</source>
        <translation>The connection through the proxy server %1 failed.</translation>
    </message>
    <message>
        <source>#ManualNotOpened</source>
        <translation>No web browser opened the manual. You can read it at %1</translation>
    </message>
    <message>
        <source>The new version has been downloaded to %1. Close the program and run it from there to install it.</source>
        <translation>The new version has been downloaded to %1. Close the program and run it from there to install it.</translation>
    </message>
    <message>
        <source>#AddressLine1Error</source>
        <translation>The first address line must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#AddressLine2Error</source>
        <translation>The second address line must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#AgeError</source>
        <translation>You must be at least %1 years old.</translation>
    </message>
    <message>
        <source>#CityFormatError</source>
        <translation>The city name must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#CompanyFormatError</source>
        <translation>The company name must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#ControlCharactersRemoved</source>
        <translation>Characters that cannot be shown, left by editing keys such as BackSpace or Ctrl+A or by pasting, were removed from the text. Check it and try again.</translation>
    </message>
    <message>
        <source>#CountryError</source>
        <translation>Enter the three-letter country code.</translation>
    </message>
    <message>
        <source>#DoNotShowItAgain</source>
        <translation>Do not show this again</translation>
    </message>
    <message>
        <source>#EmailFormatError</source>
        <translation>The e-mail address is not valid.</translation>
    </message>
    <message>
        <source>#EmailLengthError</source>
        <translation>The e-mail address must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#EmptyJSON</source>
        <translation>Enter the JSON.</translation>
    </message>
    <message>
        <source>#EmptyLoginEmailError</source>
        <translation>Enter your e-mail address.</translation>
    </message>
    <message>
        <source>#EmptyURL</source>
        <translation>Enter the address.</translation>
    </message>
    <message>
        <source>#EnterProxyAddress</source>
        <translation>Enter the proxy server address.</translation>
    </message>
    <message>
        <source>#EnterProxyPort</source>
        <translation>Enter a proxy server port from 1 to 65535.</translation>
    </message>
    <message>
        <source>#FirstNameFormatError</source>
        <translation>The first name must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#FullNameFormatError</source>
        <translation>The full name must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#GenderError</source>
        <translation>Select your gender.</translation>
    </message>
    <message>
        <source>#LastNameFormatError</source>
        <translation>The last name must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#LoginOrUsernameError</source>
        <translation>Enter your user name or e-mail address.</translation>
    </message>
    <message>
        <source>#LongDescriptionError</source>
        <translation>The description must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#PasswordOldFormatError</source>
        <translation>The password is not in a valid format.</translation>
    </message>
    <message>
        <source>#PhoneFormatError</source>
        <translation>The phone number must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#RepeatEmailIncorrect</source>
        <translation>The e-mail addresses do not match.</translation>
    </message>
    <message>
        <source>#RepeatPasswordIncorrect</source>
        <translation>The passwords do not match.</translation>
    </message>
    <message>
        <source>#SKUWrongFormat</source>
        <translation>The SKU may have up to %1 characters: Latin letters, digits, spaces, dots, hyphens and underscores.</translation>
    </message>
    <message>
        <source>#ShortDescriptionError</source>
        <translation>The short description must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#StateError</source>
        <translation>Enter the two-letter state code.</translation>
    </message>
    <message>
        <source>#TagsError</source>
        <translation>At most %1 tags of up to %2 characters each are allowed.</translation>
    </message>
    <message>
        <source>#UploadDescriptionError</source>
        <translation>The upload description must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#UploadTitleFormatError</source>
        <translation>The title must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#UserNameFormatError</source>
        <translation>The user name must have %1 to %2 characters: Latin letters, digits, dots and underscores.</translation>
    </message>
    <message>
        <source>#WebsiteError</source>
        <translation>The website address must start with http:// or https:// and have at most %1 characters.</translation>
    </message>
    <message>
        <source>#ZipCodeError</source>
        <translation>The postal code must have %1 to %2 characters.</translation>
    </message>
    <message>
        <source>#YourModelLink</source>
        <translation>Your model: %1</translation>
    </message>
    <message>
        <source>#YourModelNoLink</source>
        <translation>Your model has been uploaded. The address of its page is not known.</translation>
    </message>
    <message>
        <source>#ModelLinkUnknown</source>
        <translation>The address of this model's page is not known: the account has neither a user name nor an id.</translation>
    </message>
    <message>
        <source>#CantFindCamera</source>
        <translation>No depth camera was found. Install the Intel RealSense Depth Camera Manager: %1</translation>
    </message>
    <message>
        <source>#AppAlreadyRunning</source>
        <translation>The program is already running.</translation>
    </message>
    <message>
        <source>#AppMightBeBlocked</source>
        <translation>A firewall or antivirus program might be blocking the program. Allow it to access the network.</translation>
    </message>
    <message>
        <source>#CloudNotReached</source>
        <translation>The cloud server cannot be reached: the connection was refused or cut off.</translation>
    </message>
    <message>
        <source>#CloudHostNotFound</source>
        <translation>The cloud server's address was not found: no name server (DNS) knows its name. Check the network settings.</translation>
    </message>
    <message>
        <source>#CloudNoAnswer</source>
        <translation>The cloud server did not answer in time. Try again later.</translation>
    </message>
    <message>
        <source>#CLLowMemory</source>
        <translation>The graphics card does not have enough memory for processing. Close other programs and try again.</translation>
    </message>
    <message>
        <source>#CacheFolder</source>
        <translation>Cache folder</translation>
    </message>
    <message>
        <source>#VXMFolder</source>
        <translation>Models folder</translation>
    </message>
    <message>
        <source>#ErrorSDKVersion</source>
        <translation>The installed Intel RealSense SDK version is not supported. Install a supported version.</translation>
    </message>
    <message>
        <source>#ErrorDCMVersion</source>
        <translation>The installed Intel RealSense Depth Camera Manager version is not supported. Install a supported version.</translation>
    </message>
    <message>
        <source>#ErrorTempDirectoryAccess</source>
        <translation>Cannot access the temporary folder %1.</translation>
    </message>
    <message>
        <source>#Login</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>#OpenSSLInitError</source>
        <translation>Could not initialize OpenSSL</translation>
    </message>
    <message>
        <source>#TLSInitError</source>
        <translation>secure connections are not available</translation>
    </message>
    <message>
        <source>#PuntoWarning</source>
        <translation>A keyboard layout switcher is running and may interfere with the studio. Close it while you work.</translation>
    </message>
    <message>
        <source>#UnknownError</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>#error_initialize_opencl</source>
        <translation>Could not initialize OpenCL. Update the graphics card driver.</translation>
    </message>
    <message>
        <source>#error_initialize_opencl_kernels</source>
        <translation>Could not prepare the computations on the graphics card (OpenCL).</translation>
    </message>
    <message>
        <source>#error_outdated_nvidia_driver</source>
        <translation>The NVIDIA graphics driver is outdated. Install the latest driver.</translation>
    </message>
    <message>
        <source>#CompressSession</source>
        <translation>Compressing the session</translation>
    </message>
    <message>
        <source>#MaintenanceMode</source>
        <translation>Maintenance is in progress. Please try again in 10 minutes.</translation>
    </message>
    <message>
        <source>#ServiceUnavailable</source>
        <translation>The service is unavailable.</translation>
    </message>
    <message>
        <source>#ServerErrorAccountLocked</source>
        <translation>The account is locked.</translation>
    </message>
    <message>
        <source>#ServerErrorAccountNotFound</source>
        <translation>The account was not found.</translation>
    </message>
    <message>
        <source>#ServerErrorAccountReceiveFailed</source>
        <translation>Could not get the account data.</translation>
    </message>
    <message>
        <source>#ServerErrorLockIP</source>
        <translation>Too many sign-in attempts. Signing in from this address is blocked for a while.</translation>
    </message>
    <message>
        <source>#ServerErrorModelEditFailed</source>
        <translation>Could not change the model.</translation>
    </message>
    <message>
        <source>#ServerErrorModelNotFound</source>
        <translation>The model was not found.</translation>
    </message>
    <message>
        <source>#ServerErrorModelRemoveFailed</source>
        <translation>Could not delete the model.</translation>
    </message>
    <message>
        <source>#ServerErrorModelsFetchFailed</source>
        <translation>Could not get the list of models.</translation>
    </message>
    <message>
        <source>#ServerErrorProfileUpdateFailed</source>
        <translation>Could not update the profile.</translation>
    </message>
    <message>
        <source>#ServerErrorRequestFailed</source>
        <translation>The request failed.</translation>
    </message>
    <message>
        <source>#ServerErrorResetPasswordEmailHasBeenSent</source>
        <translation>The e-mail has already been sent. Please try again later.</translation>
    </message>
    <message>
        <source>#ServerErrorResetPasswordFailed</source>
        <translation>Could not reset the password.</translation>
    </message>
    <message>
        <source>#ServerErrorSignUpFailed</source>
        <translation>Could not sign up.</translation>
    </message>
    <message>
        <source>#ServerErrorSkuIsAlreadyTaken</source>
        <translation>This SKU is already taken.</translation>
    </message>
    <message>
        <source>#ServerErrorTokenInvalid</source>
        <translation>The session is no longer valid. Please sign in again.</translation>
    </message>
    <message>
        <source>#ServerErrorUnactivatedEmail</source>
        <translation>The account is not activated. Please check your e-mail.</translation>
    </message>
    <message>
        <source>#ServerErrorUnknownError</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>#ServerErrorUnsuccessfulLogin</source>
        <translation>Could not sign in.</translation>
    </message>
    <message>
        <source>#ServerErrorUnsuccessfulResendRegistrationEmail</source>
        <translation>Could not send the activation e-mail again.</translation>
    </message>
    <message>
        <source>#ServerErrorUploadFailed</source>
        <translation>Could not upload the model.</translation>
    </message>
    <message>
        <source>#ServerErrorUserAlreadyActive</source>
        <translation>The user is already activated.</translation>
    </message>
    <message>
        <source>#ServerErrorUserAlreadyExists</source>
        <translation>The user already exists.</translation>
    </message>
    <message>
        <source>#ServerErrorWrongPassword</source>
        <translation>Wrong password.</translation>
    </message>
    <message>
        <source>#PendingStatusString</source>
        <translation>The model is still being processed. Check its status later.</translation>
    </message>
    <message>
        <source>#ImportPhotosFailed</source>
        <translation>The photos could not be imported.</translation>
    </message>
    <message>
        <source>#CacheGenerationFail</source>
        <translation>The image cache could not be generated. Make sure at least %1 MB are free on the disk and try again.</translation>
    </message>
    <message>
        <source>#ArGuideHint</source>
        <translation>&lt;a href="%1" style="color: %2;"&gt;How to measure?&lt;/a&gt;</translation>
    </message>
    <message>
        <source>#TextureQualityDescription</source>
        <translation>A higher quality keeps more detail of the texture and makes the file larger.</translation>
    </message>
    <message>
        <source>#OrbSensorRestartQuery</source>
        <translation>The depth sensor stopped responding. Keep trying to restart it?</translation>
    </message>
    <message>
        <source>#LevelsUserInputInvalid</source>
        <translation>Enter a value from %1 to %2.</translation>
    </message>
    <message>
        <source>#DoYouReallyWantToExit?</source>
        <translation>Do you really want to exit?</translation>
    </message>
    <message>
        <source>#FirstLaunchWelcome</source>
        <translation>Welcome to Revidovuz Studio! Open a 3D View, import videos or photos, or start a new recording from the tool bar on the left.</translation>
    </message>
    <message>
        <source>#VexaBrowserWrongName</source>
        <translation>The name must not be empty or contain any of the characters &lt; &gt; : " / | ? *</translation>
    </message>
    <message>
        <source>#OverwriteFileQuestion</source>
        <translation>A file with this name already exists. Replace it?</translation>
    </message>
    <message>
        <source>#WritePermissionDenied</source>
        <translation>Cannot write to %1.</translation>
    </message>
    <message>
        <source>#WriteDirectoryDoesNotExist</source>
        <translation>The folder of %1 does not exist.</translation>
    </message>
    <message>
        <source>#RenamingFailed</source>
        <translation>Cannot rename the file to "%1".</translation>
    </message>
    <message>
        <source>#WrongProfileName</source>
        <translation>The preset name must have 1 to 32 characters.</translation>
    </message>
    <message>
        <source>#ModelLink</source>
        <translation>The model: %1</translation>
    </message>
    <message>
        <source>#OverrideModelQuestion</source>
        <translation>Your account already has a model with the SKU %1.&lt;br&gt;%2&lt;br&gt;Overwrite it?</translation>
    </message>
    <message>
        <source>Enter model SKU</source>
        <translation>Enter model SKU</translation>
    </message>
    <message>
        <source>#OrbSessionLoadErrorInvalidFormat</source>
        <translation>The session file cannot be opened: its format is unknown or it is damaged.</translation>
    </message>
    <message>
        <source>#OrbSessionLoadErrorNotEnoughSpace</source>
        <translation>There is not enough free space in the cache folder (10 GB are needed) to open the session.</translation>
    </message>
    <message>
        <source>#OrbSessionSaveError</source>
        <translation>The session could not be saved.</translation>
    </message>
    <message>
        <source>#OrbSessionInvalidData</source>
        <translation>The session holds invalid data and was not saved.</translation>
    </message>
    <message>
        <source>#DatePattern</source>
        <translation>yyyy.mm.dd</translation>
    </message>
    <message>
        <source>#RemoveBGMainDescription</source>
        <translation>The background removal service cuts the object out of every photo of this 3D View and puts it on a clean background. Each photo costs credits of your account at the service.</translation>
    </message>
    <message>
        <source>#TotalBalance</source>
        <translation>Total Balance: %1</translation>
    </message>
    <message>
        <source>#SubscriptionBalance</source>
        <translation>Subscription Balance: %1</translation>
    </message>
    <message>
        <source>#PayAsYouGoBalance</source>
        <translation>Pay as you go Credits: %1</translation>
    </message>
    <message>
        <source>#SpendCredits</source>
        <translation>Use service and spend %1 credits</translation>
    </message>
    <message>
        <source>#CreateRemoveBGAccount</source>
        <translation>1. &lt;a href="%1" style="%2"&gt;Create an account&lt;/a&gt; at the background removal service.</translation>
    </message>
    <message>
        <source>#GoToMyDashboard</source>
        <translation>2. Open &lt;a href="%1" style="%2"&gt;your dashboard&lt;/a&gt; and copy your API key.</translation>
    </message>
    <message>
        <source>#InsertAPIKey</source>
        <translation>3. Paste the API key into the field below and press Submit.</translation>
    </message>
    <message>
        <source>#CreditsToRemoveBG</source>
        <translation>To remove the background from this 3D View, you'll need to have at least %1 Credits on your account.</translation>
    </message>
    <message>
        <source>#AccountDocumentWithoutId</source>
        <translation>The cloud answered the sign-in with an account that has no id: the studio cannot use it. Please try again later or contact support.</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Canceled by user</source>
        <translation>Canceled by user</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Processing...</translation>
    </message>
    <message>
        <source>#OrbSessionLoadingProgress</source>
        <translation>Loading the session</translation>
    </message>
    <message>
        <source>#OrbSessionSavingProgress</source>
        <translation>Saving the session</translation>
    </message>
    <message>
        <source>#BinUploading</source>
        <translation>Uploading the model...</translation>
    </message>
    <message>
        <source>#PreviewUploading</source>
        <translation>Uploading the preview...</translation>
    </message>
    <message>
        <source>#TextureUploading</source>
        <translation>Uploading textures...</translation>
    </message>
    <message>
        <source>#BackgroundUploading</source>
        <translation>Uploading the background...</translation>
    </message>
    <message>
        <source>#UploadingCanceled</source>
        <translation>Uploading was cancelled.</translation>
    </message>
    <message>
        <source>#UploadingFinished</source>
        <translation>Uploading finished.</translation>
    </message>
    <message>
        <source>#UploadingFailed</source>
        <translation>Uploading failed.</translation>
    </message>
    <message>
        <source>#PostProcessingStatus</source>
        <translation>Processing the model in the cloud...</translation>
    </message>
    <message>
        <source>#CantUploadPreview</source>
        <translation>The preview could not be processed in time. Try again later.</translation>
    </message>
    <message>
        <source>#CantUploadBackground</source>
        <translation>The background could not be processed in time. Try again later.</translation>
    </message>
    <message>
        <source>#SizeValueTooLarge</source>
        <translation>The value is too large: at most %1 px.</translation>
    </message>
    <message>
        <source>#SizeValueTooSmall</source>
        <translation>The value is too small: at least %1 px.</translation>
    </message>
    <message>
        <source>#SizeValueInvalid</source>
        <translation>Enter a size %1 in pixels.</translation>
    </message>
    <message>
        <source>#SquareSizeMessage</source>
        <translation>The size was reduced to the largest allowed picture; a square picture is at most %1 px wide.</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>#UploadRetrying</source>
        <translation>The connection to the storage was lost: waiting for it and retrying the upload…</translation>
    </message>
</context>
<context>
    <name>VexaPhrases</name>
    <message>
        <source>#Calculating</source>
        <translation>Calculating</translation>
    </message>
    <message>
        <source>#Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>#Checking</source>
        <translation>Checking</translation>
    </message>
    <message>
        <source>#Completed</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>#Connecting</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>#Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>#Downloading</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>#Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>#Exporting</source>
        <translation>Exporting</translation>
    </message>
    <message>
        <source>#Importing</source>
        <translation>Importing</translation>
    </message>
    <message>
        <source>#Loading</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>#Opening</source>
        <translation>Opening</translation>
    </message>
    <message>
        <source>#Packing</source>
        <translation>Packing</translation>
    </message>
    <message>
        <source>#PleaseWait</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>#Preparation</source>
        <translation>Preparation</translation>
    </message>
    <message>
        <source>#Processing</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>#Reconstruction</source>
        <translation>Reconstruction</translation>
    </message>
    <message>
        <source>#Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>#Remaining</source>
        <translation>Remaining</translation>
    </message>
    <message>
        <source>#Remeshing</source>
        <translation>Remeshing</translation>
    </message>
    <message>
        <source>#RemovingBG</source>
        <translation>Removing the background</translation>
    </message>
    <message>
        <source>#Saving</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>#Texturing</source>
        <translation>Texturing</translation>
    </message>
    <message>
        <source>#Uploading</source>
        <translation>Uploading</translation>
    </message>
    <message>
        <source>#Waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>#Warning</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>DownloadNewVersion</name>
    <message>
        <source>#DownloadingNewVersion</source>
        <translation>Downloading the new version…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VexaWaitingDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VexaWaitingDlg</name>
    <message>
        <source>Connection lost</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>Export 3D Model</source>
        <translation>Export 3D Model</translation>
    </message>
    <message>
        <source>Exporting...</source>
        <translation>Exporting...</translation>
    </message>
    <message>
        <source>Waiting for connection</source>
        <translation>Waiting for connection</translation>
    </message>
</context>
<context>
    <name>ARAttributesWidget</name>
    <message>
        <source>Maximum height</source>
        <translation>Maximum height</translation>
    </message>
    <message>
        <source>Scaling:</source>
        <translation>Scaling:</translation>
    </message>
    <message>
        <source>Placing</source>
        <translation>Placing</translation>
    </message>
    <message>
        <source>In front of the device</source>
        <translation>In front of the device</translation>
    </message>
    <message>
        <source>On the floor</source>
        <translation>On the floor</translation>
    </message>
    <message>
        <source>Auto-rotate</source>
        <translation>Auto-rotate</translation>
    </message>
    <message>
        <source>Auto-rotate time</source>
        <translation>Auto-rotate time</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Required</translation>
    </message>
</context>
<context>
    <name>AdvancedUploadOptionsView</name>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
</context>
<context>
    <name>VexaNumericDlg</name>
    <message>
        <source>Please choose texture quality</source>
        <translation>Please choose texture quality</translation>
    </message>
    <message>
        <source>Texture quality:</source>
        <translation>Texture quality:</translation>
    </message>
    <message>
        <source>Default texture quality is 70%.</source>
        <translation>Default texture quality is 70%.</translation>
    </message>
    <message>
        <source>Texture quality</source>
        <translation>Texture quality</translation>
    </message>
    <message>
        <source>Please choose texture quality( % )</source>
        <translation>Choose the texture quality (%)</translation>
    </message>
</context>
<context>
    <name>VexaSearch</name>
    <message>
        <source>search</source>
        <translation>search</translation>
    </message>
</context>
<context>
    <name>profileswidget</name>
    <message>
        <source>New...</source>
        <translation>New...</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
</context>
<context>
    <name>ChoosePresetParams</name>
    <message>
        <source>Choose preset params</source>
        <translation>Choose preset params</translation>
    </message>
    <message>
        <source>#PresetParamsDescription</source>
        <translation>The parameters you choose will be saved to the preset.</translation>
    </message>
    <message>
        <source>Crop and rotation</source>
        <translation>Crop and rotation</translation>
    </message>
    <message>
        <source>Color filters</source>
        <translation>Color filters</translation>
    </message>
    <message>
        <source>Paintbrush</source>
        <translation>Paintbrush</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#PleaseSelectProfileParams</source>
        <translation>Please choose at least one group of parameters.</translation>
    </message>
    <message>
        <source>#ProfileExist</source>
        <translation>A preset with this name already exists. Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>#CanSaveOnlyOwnProfile</source>
        <translation>Choose another preset to save.</translation>
    </message>
    <message>
        <source>#PleaseSelectProfile</source>
        <translation>Please select a preset.</translation>
    </message>
    <message>
        <source>#DeleteProfileQuestion</source>
        <translation>Do you want to delete the selected preset?</translation>
    </message>
    <message>
        <source>#DeleteProfilesQuestion</source>
        <translation>Do you want to delete the selected presets?</translation>
    </message>
    <message>
        <source>Preset manager</source>
        <translation>Preset manager</translation>
    </message>
</context>
<context>
    <name>VexaProfilesManagement</name>
    <message>
        <source>Preset manager</source>
        <translation>Preset manager</translation>
    </message>
    <message>
        <source>Preset Manager</source>
        <translation>Preset Manager</translation>
    </message>
    <message>
        <source>#PresetManagerDescription</source>
        <translation>Presets are made in the ‘Crop’ and ‘Edit’ modes.
You can save the settings wholly or in part.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Crop and rotation: </source>
        <translation>Crop and rotation: </translation>
    </message>
    <message>
        <source>Color filters: </source>
        <translation>Color filters: </translation>
    </message>
    <message>
        <source>Paintbrush: </source>
        <translation>Paintbrush: </translation>
    </message>
    <message>
        <source>active</source>
        <translation>active</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>disabled</translation>
    </message>
</context>
<context>
    <name>VexaSettings</name>
    <message>
        <source>Preset manager</source>
        <translation>Preset manager</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
    </message>
</context>
<context>
    <name>NameVXMView</name>
    <message>
        <source>Rename 3D View</source>
        <translation>Rename 3D View</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VexaEditSKU</name>
    <message>
        <source>Edit SKU</source>
        <translation>Edit SKU</translation>
    </message>
    <message>
        <source>edit_SKU_description</source>
        <translation>Up to 50 Latin letters, digits, spaces, dots, hyphens and underscores. A bar-code scanner can type it.</translation>
    </message>
</context>
<context>
    <name>PresetNameView</name>
    <message>
        <source>Preset name</source>
        <translation>Preset name</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Can't create zip archive with model</source>
        <translation>Can't create zip archive with model</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#SensorRangeWarning</source>
        <translation>This setting extends the sensor's working range but lowers the scan quality</translation>
    </message>
    <message>
        <source>#CanonWarning</source>
        <translation>Canon cameras are simulated on this system: no real camera is connected to the studio.</translation>
    </message>
</context>
<context>
    <name>TurntableDialog</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Turntable control panel</source>
        <translation>Turntable control panel</translation>
    </message>
    <message>
        <source>Full turn time: 75 sec</source>
        <translation>Full turn time: 75 sec</translation>
    </message>
    <message>
        <source>Full turn time</source>
        <translation>Full turn time</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>Continuous rotation</source>
        <translation>Continuous rotation</translation>
    </message>
    <message>
        <source>Start rotation</source>
        <translation>Start rotation</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>ConnectDevices</name>
    <message>
        <source>#Canon</source>
        <translation>Canon™ camera</translation>
    </message>
    <message>
        <source>#Photomechanics</source>
        <translation>Photomechanics™ turntable</translation>
    </message>
    <message>
        <source>Connect devices</source>
        <translation>Connect devices</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>InternetOptions</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>VexaDeviceList</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>VexaVideoShare</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ChooseFbAccount</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>VexaDimensions</name>
    <message>
        <source>Video dimensions</source>
        <translation>Video dimensions</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Resize to fit into resolution</source>
        <translation>Resize to fit into resolution</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Couldn't open JSON file: %s</source>
        <translation>Couldn't open JSON file: %s</translation>
    </message>
    <message>
        <source>JSon buffer is empty</source>
        <translation>JSon buffer is empty</translation>
    </message>
</context>
<context>
    <name>ExportVideo</name>
    <message>
        <source>Export video</source>
        <translation>Export video</translation>
    </message>
    <message>
        <source>Rotate to the left</source>
        <translation>Rotate to the left</translation>
    </message>
    <message>
        <source>Rotate to the right</source>
        <translation>Rotate to the right</translation>
    </message>
    <message>
        <source>Boomerang</source>
        <translation>Boomerang</translation>
    </message>
    <message>
        <source>Add Orbiquant logo</source>
        <translation>Add Orbiquant logo</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ExportVideoDialog</name>
    <message>
        <source>Video dimensions</source>
        <translation>Video dimensions</translation>
    </message>
    <message>
        <source>Playback duration:</source>
        <translation>Playback duration:</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>Export video</source>
        <translation>Export video</translation>
    </message>
</context>
<context>
    <name>ImageDimensions</name>
    <message>
        <source>Image Dimensions</source>
        <translation>Image Dimensions</translation>
    </message>
    <message>
        <source>Fit into</source>
        <translation>Fit into</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VexaBatchDialog</name>
    <message>
        <source>Set public</source>
        <translation>Set public</translation>
    </message>
    <message>
        <source>Set unlisted</source>
        <translation>Set unlisted</translation>
    </message>
    <message>
        <source>Set private</source>
        <translation>Set private</translation>
    </message>
    <message>
        <source>Set motion</source>
        <translation>Set motion</translation>
    </message>
    <message>
        <source>Set static</source>
        <translation>Set static</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Take action</source>
        <translation>Take action</translation>
    </message>
</context>
<context>
    <name>VexaUploadDlg</name>
    <message>
        <source>Public</source>
        <translation>Public</translation>
    </message>
    <message>
        <source>Unlisted</source>
        <translation>Unlisted</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Private</translation>
    </message>
</context>
<context>
    <name>ColorWidget</name>
    <message>
        <source>Choose color...</source>
        <translation>Choose color...</translation>
    </message>
</context>
<context>
    <name>ColorWidgetForBackgroundColorSelection</name>
    <message>
        <source>Choose color...</source>
        <translation>Choose color...</translation>
    </message>
</context>
<context>
    <name>HologramStepsWidget</name>
    <message>
        <source>Step 1</source>
        <translation>Step 1</translation>
    </message>
    <message>
        <source>Prepare files</source>
        <translation>Prepare files</translation>
    </message>
    <message>
        <source>Step 2</source>
        <translation>Step 2</translation>
    </message>
    <message>
        <source>Create hologram</source>
        <translation>Create hologram</translation>
    </message>
</context>
<context>
    <name>RemoveBGMain</name>
    <message>
        <source>Use the background removal service for this 3D View</source>
        <translation>Use the background removal service for this 3D View</translation>
    </message>
    <message>
        <source>Your background removal service account</source>
        <translation>Your background removal service account</translation>
    </message>
    <message>
        <source>API Key:</source>
        <translation>API Key:</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Reset account</source>
        <translation>Reset account</translation>
    </message>
    <message>
        <source>What is the background removal service?</source>
        <translation>What is the background removal service?</translation>
    </message>
</context>
<context>
    <name>Frame</name>
    <message>
        <source>How to get an API Key?</source>
        <translation>How to get an API Key?</translation>
    </message>
    <message>
        <source>Create an account at the background removal service</source>
        <translation>Create an account at the background removal service</translation>
    </message>
    <message>
        <source>Insert API Key</source>
        <translation>Insert API Key</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Submit</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#VexaBrowserNoSavedScans</source>
        <translation>There are no saved sessions to show.</translation>
    </message>
    <message>
        <source>#VexaBrowserHasNewFormatScans</source>
        <translation>Some sessions were saved by a newer version of the program and are not shown.</translation>
    </message>
    <message>
        <source>#VexaBrowserNoSelectedFiles</source>
        <translation>Select a session first.</translation>
    </message>
    <message>
        <source>#UnavailableForMultipleSelection</source>
        <translation>This action works on one session only. Select a single session.</translation>
    </message>
    <message>
        <source>#DeleteSessionQuestion</source>
        <translation>Delete the selected session?</translation>
    </message>
    <message>
        <source>#DeleteSessionsQuestion</source>
        <translation>Delete the %1 selected sessions?</translation>
    </message>
    <message>
        <source>#SkuUpdatedSuccessfully</source>
        <translation>The SKU has been updated.</translation>
    </message>
    <message>
        <source>#LoginToAccount</source>
        <translation>Please sign in to your account first.</translation>
    </message>
    <message>
        <source>#WantScanOneMoreTime</source>
        <translation>Do you want to scan one more time?</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Loading session: error</source>
        <translation>The session could not be loaded.</translation>
    </message>
    <message>
        <source>Saving session: error</source>
        <translation>The session could not be saved.</translation>
    </message>
    <message>
        <source>(developer-mode error) OrbMeshOperations: Unexpected duplicated points detected</source>
        <translation>(developer-mode error) OrbMeshOperations: Unexpected duplicated points detected</translation>
    </message>
    <message>
        <source>Error. Unexpected unreferenced position.</source>
        <translation>Error. Unexpected unreferenced position.</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Waiting</source>
        <translation>Waiting</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Open session</source>
        <translation>Open session</translation>
    </message>
</context>
<context>
    <name>VexaBrowser</name>
    <message>
        <source>3D Scanning mode</source>
        <translation>3D Scanning mode</translation>
    </message>
    <message>
        <source>Open session</source>
        <translation>Open session</translation>
    </message>
    <message>
        <source>Edit SKU</source>
        <translation>Edit SKU</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete session</source>
        <translation>Delete session</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>MeshDownloader</name>
    <message>
        <source>#ChooseModelPath</source>
        <translation>Choose where to save the model</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#SKUCheckProblem</source>
        <translation>The SKU could not be checked in the cloud.</translation>
    </message>
    <message>
        <source>#CantDeleteModel</source>
        <translation>The model with this SKU could not be deleted.</translation>
    </message>
    <message>
        <source>#ReplacedModelKept</source>
        <translation>The model with the SKU %1 stays in your account as it was.</translation>
    </message>
    <message>
        <source>#ReplacementOldModelKept</source>
        <translation>The new model is uploaded without the SKU %1: the model that holds it could not be deleted.</translation>
    </message>
    <message>
        <source>#ReplacementSkuNotSet</source>
        <translation>The model with the SKU %1 is deleted, but the new model could not take the SKU.</translation>
    </message>
    <message>
        <source>#ReplacementUnfinished</source>
        <translation>The new model is uploaded without the SKU %1: the cloud did not say whether the model that held it is deleted. The replacement is finished when you next sign in.</translation>
    </message>
    <message>
        <source>#EditSkuNotSet</source>
        <translation>The model &quot;%1&quot; that held the SKU %2 is deleted, but &quot;%3&quot; could not take the SKU: no model holds %2 now. &quot;%3&quot; takes it when you next sign in.</translation>
    </message>
    <message>
        <source>#UploadTurnedOutWhole</source>
        <translation>The model “%1” is in your account after all: the upload you were told had not finished stored all its files, so the model was kept. Its page:</translation>
    </message>
    <message>
        <source>#EmptyModelMayBeInAccount</source>
        <translation>An upload of “%1” on %2 ended before the cloud answered, and the cloud may have made an empty model for it. It could not be told apart from your other models of that title, so nothing was deleted. Look in your account&apos;s model list for a model “%1” made then that shows no content, and delete it there.</translation>
    </message>
    <message>
        <source>#ReplacementLeftAsEdited</source>
        <translation>The replacement of the model with the SKU %1 was not finished: the models were changed in your account since, so nothing was deleted or moved.</translation>
    </message>
    <message>
        <source>#ReplacementModelHoldsSku</source>
        <translation>“%1” holds the SKU %2.</translation>
    </message>
    <message>
        <source>#ReplacementModelHoldsNoSku</source>
        <translation>“%1” holds no SKU.</translation>
    </message>
    <message>
        <source>#ReplacementModelGone</source>
        <translation>“%1” is no longer in your account.</translation>
    </message>
    <message>
        <source>#ReplacementSkuHeldElsewhere</source>
        <translation>The SKU %1 is held by “%2”.</translation>
    </message>
    <message>
        <source>#ReplacementSkuFree</source>
        <translation>No model holds the SKU %1.</translation>
    </message>
    <message>
        <source>#UserTokenProblem</source>
        <translation>The account of the chosen token cannot be used. Sign in again or choose another account.</translation>
    </message>
    <message>
        <source>#ClientTokenRefused</source>
        <translation>The cloud refused this token. Check the token and enter it again.</translation>
    </message>
    <message>
        <source>#OrbSessionLoadingProgress</source>
        <translation>Loading the session</translation>
    </message>
    <message>
        <source>#OrbSessionSavingProgress</source>
        <translation>Saving the session</translation>
    </message>
    <message>
        <source>#UntitledModel</source>
        <translation>My 3D model</translation>
    </message>
    <message>
        <source>SKU: %1</source>
        <translation>SKU: %1</translation>
    </message>
    <message>
        <source>SKU: N\A</source>
        <translation>SKU: N/A</translation>
    </message>
    <message>
        <source>#CantWaitForExport</source>
        <translation>The export was not awaited to its end.</translation>
    </message>
    <message>
        <source>#BackgroundUploaded</source>
        <translation>The background image has been uploaded.</translation>
    </message>
    <message>
        <source>#ImportMeshWarning</source>
        <translation>Imported meshes are shown as they are: large or damaged files may take long or fail. Questions? Write to %1.</translation>
    </message>
    <message>
        <source>#DoYouWantLogOut</source>
        <translation>Do you want to sign out?</translation>
    </message>
    <message>
        <source>#PlansNotAvailable</source>
        <translation>The subscription plans are not available right now. Please try again later.</translation>
    </message>
    <message>
        <source>#FileListEmpty</source>
        <translation>The file list is empty.</translation>
    </message>
    <message>
        <source>#CantOpenVideo</source>
        <translation>The video could not be opened.</translation>
    </message>
    <message>
        <source>#HEVCLongProcessing</source>
        <translation>This 3D View is made from HEVC (H.265) video. Exporting it takes a long time. Continue?</translation>
    </message>
    <message>
        <source>#VideosAreDifferent</source>
        <translation>The videos differ in size, rotation or pixel format and cannot make one 3D View together.</translation>
    </message>
    <message>
        <source>#VideoFileSaveSuccess</source>
        <translation>The video file has been saved.</translation>
    </message>
    <message>
        <source>Choose video path</source>
        <translation>Choose the video file</translation>
    </message>
    <message>
        <source>#HEVCWindowsError</source>
        <translation>This video is HEVC (H.265), which this system cannot decode. Install a decoder for HEVC videos (see %1) or convert the video to H.264.</translation>
    </message>
    <message>
        <source>#videoprocessingerror</source>
        <translation>The video could not be processed. Please write to us at %1.</translation>
    </message>
    <message>
        <source>#ChooseMeshFile</source>
        <translation>Choose a mesh file</translation>
    </message>
    <message>
        <source>#ChoosePhotos</source>
        <translation>Choose photos</translation>
    </message>
    <message>
        <source>#ImportPhotosHint</source>
        <translation>Choose at least two photos of the object.</translation>
    </message>
    <message>
        <source>#FilenamesAreNotUnique</source>
        <translation>Files with these names are already in the list.</translation>
    </message>
    <message>
        <source>reg_logout_from_revidovuz</source>
        <translation>You have signed out.</translation>
    </message>
</context>
<context>
    <name>ChooseImportWay</name>
    <message>
        <source>#ImportFilesDescription</source>
        <translation>Choose what the new 3D view is made from.</translation>
    </message>
</context>
<context>
    <name>vexavideoshiftdialog</name>
    <message>
        <source>vexavideoshiftdialog</source>
        <translation>Video shift</translation>
    </message>
    <message>
        <source>#AlignModeTip</source>
        <translation>Drag the frame until the objects match</translation>
    </message>
</context>
<context>
    <name>ChooseExportWay</name>
    <message>
        <source>#ExportPhotos</source>
        <translation>Photos of the 3D view</translation>
    </message>
    <message>
        <source>#ExportVideos</source>
        <translation>A video of the 3D view</translation>
    </message>
</context>
<context>
    <name>VideosLoader</name>
    <message>
        <source>#CheckVideosOrder</source>
        <translation>Check the order of the videos</translation>
    </message>
</context>
<context>
    <name>ImportPhotosSortList</name>
    <message>
        <source>Please check the order of your photos</source>
        <translation>Please check the order of your photos</translation>
    </message>
    <message>
        <source>Total: %1 files</source>
        <translation>Total: %1 files</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>Remove files</source>
        <translation>Remove files</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Vexa3DViewEditor</name>
    <message>
        <source>Total: %1 files</source>
        <translation>Total: %1 files</translation>
    </message>
</context>
<context>
    <name>BackgroundColorSelection</name>
    <message>
        <source>#BackgroundColorTitle</source>
        <translation>Some photos are transparent. Choose the colour to put behind the object.</translation>
    </message>
    <message>
        <source>#BackgroundColorWindowTitle</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ViewMeasurements</name>
    <message>
        <source>Triangles</source>
        <translation>Triangles</translation>
    </message>
    <message>
        <source>Vertices</source>
        <translation>Vertices</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
</context>
<context>
    <name>VexaChooseScanMode</name>
    <message>
        <source>3D Scanning mode</source>
        <translation>3D Scanning mode</translation>
    </message>
    <message>
        <source>Please select 3D Scanning mode</source>
        <translation>Please select 3D Scanning mode</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>Head</translation>
    </message>
    <message>
        <source> Full Body</source>
        <translation> Full Body</translation>
    </message>
    <message>
        <source> Object</source>
        <translation> Object</translation>
    </message>
</context>
<context>
    <name>VexaChooseTurntableMode</name>
    <message>
        <source>Turntable mode</source>
        <translation>Turntable mode</translation>
    </message>
    <message>
        <source>Please select Turntable mode</source>
        <translation>Please select Turntable mode</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Shoe</source>
        <translation>Shoe</translation>
    </message>
    <message>
        <source>Highres</source>
        <translation>Highres</translation>
    </message>
    <message>
        <source>Toy</source>
        <translation>Toy</translation>
    </message>
</context>
<context>
    <name>VexaSensorCalibration</name>
    <message>
        <source>Camera Calibration</source>
        <translation>Camera Calibration</translation>
    </message>
    <message>
        <source>Diameter:</source>
        <translation>Diameter:</translation>
    </message>
    <message>
        <source>0 mm/0 inch</source>
        <translation>0 mm/0 inch</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#DefaultProfileItem</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>#SaveChangesQuestion</source>
        <translation>Do you want to keep the changes?</translation>
    </message>
    <message>
        <source>#AreYouSureQuestion</source>
        <translation>Are you sure? The changes will be lost.</translation>
    </message>
    <message>
        <source>#UpdateProfilesQuestion</source>
        <translation>Your presets on this computer differ from those in the Cloud. Which ones do you want to keep?</translation>
    </message>
    <message>
        <source>#ProfilesSuccessfullyUpdated</source>
        <translation>The presets were updated from the Cloud.</translation>
    </message>
    <message>
        <source>#ProfilesUpdatingFailed</source>
        <translation>The presets could not be updated from the Cloud. The presets on this computer are kept.</translation>
    </message>
    <message>
        <source>#ProfilesSuccessfullyUploaded</source>
        <translation>The presets were uploaded to the Cloud.</translation>
    </message>
    <message>
        <source>#ProfilesUploadingFailed</source>
        <translation>The presets could not be uploaded to the Cloud.</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Low Camera</source>
        <translation>Low Camera</translation>
    </message>
    <message>
        <source>Middle Camera</source>
        <translation>Middle Camera</translation>
    </message>
    <message>
        <source>High Camera</source>
        <translation>High Camera</translation>
    </message>
    <message>
        <source>Base Camera</source>
        <translation>Base Camera</translation>
    </message>
    <message>
        <source>Target Camera</source>
        <translation>Target Camera</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>rebuild</source>
        <translation>Rebuild</translation>
    </message>
    <message>
        <source>back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>vertices</source>
        <translation>vertices</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>Remeshing</source>
        <translation>Remeshing</translation>
    </message>
    <message>
        <source>#TextureAlignmentWarning</source>
        <translation>Texture alignment takes noticeably longer and may move the texture on thin parts of the model. Check the result before you export it.</translation>
    </message>
</context>
<context>
    <name>VexaExportOptions</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Format: </source>
        <translation>Format: </translation>
    </message>
    <message>
        <source>Mesh details:</source>
        <translation>Mesh details:</translation>
    </message>
    <message>
        <source>Polycount:</source>
        <translation>Polycount:</translation>
    </message>
    <message>
        <source>vertices</source>
        <translation>vertices</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Recommended</translation>
    </message>
    <message>
        <source>Texture size:</source>
        <translation>Texture size:</translation>
    </message>
    <message>
        <source>Texture quality:</source>
        <translation>Texture quality:</translation>
    </message>
    <message>
        <source>Texture aligment:</source>
        <translation>Texture alignment:</translation>
    </message>
    <message>
        <source>Texture denoising:</source>
        <translation>Texture denoising:</translation>
    </message>
    <message>
        <source>Pedestal:</source>
        <translation>Pedestal:</translation>
    </message>
    <message>
        <source>Fit in texture size</source>
        <translation>Fit in texture size</translation>
    </message>
    <message>
        <source>Turntable cut</source>
        <translation>Turntable cut</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>VERY LOW</source>
        <translation>VERY LOW</translation>
    </message>
    <message>
        <source>LOW</source>
        <translation>LOW</translation>
    </message>
    <message>
        <source>MIDDLE</source>
        <translation>MIDDLE</translation>
    </message>
    <message>
        <source>HIGH</source>
        <translation>HIGH</translation>
    </message>
    <message>
        <source>VERY HIGH</source>
        <translation>VERY HIGH</translation>
    </message>
    <message>
        <source>RETEXTURE</source>
        <translation>RETEXTURE</translation>
    </message>
    <message>
        <source> NORMAL</source>
        <translation> NORMAL</translation>
    </message>
    <message>
        <source> HIGH</source>
        <translation> HIGH</translation>
    </message>
    <message>
        <source> ULTRA</source>
        <translation> ULTRA</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>VexaExportFormat</name>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Export 3D Model</source>
        <translation>Export 3D Model</translation>
    </message>
    <message>
        <source>#ExportFormatDescription</source>
        <translation>Choose the file format of the exported model.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#AddNewTokenItem</source>
        <translation>Add a client account...</translation>
    </message>
    <message>
        <source>#CurrentTokenItem</source>
        <translation>My account</translation>
    </message>
    <message>
        <source>#TokenAlreadyExists</source>
        <translation>An account with this name already exists. Choose another name.</translation>
    </message>
    <message>
        <source>#DeleteTokenQuestion</source>
        <translation>Delete the chosen client account from this station?</translation>
    </message>
    <message>
        <source>#AccountShoudntBeEmpty</source>
        <translation>Enter the account name.</translation>
    </message>
    <message>
        <source>#TokenShouldntBeEmpty</source>
        <translation>Enter the token.</translation>
    </message>
    <message>
        <source>#AddTokenDescription</source>
        <translation>Enter a name for the account and the access token the account&apos;s owner gave you. Uploads can then go to that account.</translation>
    </message>
    <message>
        <source>Can&apos;t add token. Please try one more time.</source>
        <translation>Can&apos;t add token. Please try one more time.</translation>
    </message>
    <message>
        <source>Can&apos;t edit token. Please try one more time.</source>
        <translation>Can&apos;t edit token. Please try one more time.</translation>
    </message>
    <message>
        <source>Can&apos;t add new token. Please try one more time.</source>
        <translation>Can&apos;t add new token. Please try one more time.</translation>
    </message>
</context>
<context>
    <name>UserTokens</name>
    <message>
        <source>UserTokens</source>
        <translation>Client accounts</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>AddClientToken</name>
    <message>
        <source>Add client token</source>
        <translation>Add client token</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Add Account</translation>
    </message>
    <message>
        <source>Edit Account</source>
        <translation>Edit Account</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Account name</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Token</translation>
    </message>
</context>
<context>
    <name>UploadDialog</name>
    <message>
        <source>#BackgroundHint</source>
        <translation>Upload a JPG or PNG picture to show behind the model</translation>
    </message>
    <message>
        <source>#RemainingCharacters</source>
        <translation>%1 characters remaining</translation>
    </message>
    <message>
        <source>Upload to Cloud</source>
        <translation>Upload to Cloud</translation>
    </message>
    <message>
        <source>Upload on cloud</source>
        <translation>Upload to the Cloud</translation>
    </message>
    <message>
        <source>Some beautiful description</source>
        <translation>Describe the model</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Access</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>2000 characters remaining</source>
        <translation>2000 characters remaining</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>Tip: Use "," as a divider</source>
        <translation>Tip: Use "," as a divider</translation>
    </message>
    <message>
        <source>Zoom options</source>
        <translation>Zoom options</translation>
    </message>
    <message>
        <source>Enable HD Zoom</source>
        <translation>Enable HD Zoom</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Background image</source>
        <translation>Background image</translation>
    </message>
    <message>
        <source>Upload image</source>
        <translation>Upload image</translation>
    </message>
    <message>
        <source>Remove image</source>
        <translation>Remove image</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Background color</translation>
    </message>
    <message>
        <source>Upload to account</source>
        <translation>Upload to account</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VexaUploadDlg</name>
    <message>
        <source>#UploadDescription</source>
        <translation>Describe the model and choose who may see it.</translation>
    </message>
    <message>
        <source>#UpdateDescription</source>
        <translation>Change the information of the model in the cloud.</translation>
    </message>
    <message>
        <source>Upload to Cloud</source>
        <translation>Upload to Cloud</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Update info</source>
        <translation>Update info</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Edit properties</source>
        <translation>Edit properties</translation>
    </message>
</context>
<context>
    <name>AdvancedUploadOptions</name>
    <message>
        <source>#AdvancedUploadSettingsTitle</source>
        <translation>Advanced upload settings</translation>
    </message>
    <message>
        <source>#FillBackgroundWithColor</source>
        <translation>Fill the background with a colour</translation>
    </message>
    <message>
        <source>#UseMasksFromImportedFiles</source>
        <translation>Masks from the imported files</translation>
    </message>
    <message>
        <source>#UseMasksFromARContent</source>
        <translation>Masks from the AR content</translation>
    </message>
    <message>
        <source>Advanced settings</source>
        <translation>Advanced settings</translation>
    </message>
    <message>
        <source>Rotation mode</source>
        <translation>Rotation mode</translation>
    </message>
    <message>
        <source>Full rotation time:</source>
        <translation>Full rotation time:</translation>
    </message>
    <message>
        <source>15 sec</source>
        <translation>15 sec</translation>
    </message>
    <message>
        <source>2 sec</source>
        <translation>2 sec</translation>
    </message>
    <message>
        <source>60 sec</source>
        <translation>60 sec</translation>
    </message>
    <message>
        <source>Upload AR hologram</source>
        <translation>Upload AR hologram</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>AdvancedUploadOptionsView</name>
    <message>
        <source>#RotationModeLoop</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>#RotationModeOnce</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>#RotationModeBoomerang</source>
        <translation>Boomerang</translation>
    </message>
    <message>
        <source>Full rotation time</source>
        <translation>Full rotation time</translation>
    </message>
</context>
<context>
    <name>UploadDialogPresenter</name>
    <message>
        <source>#ChooseBackImage</source>
        <translation>Choose a background picture</translation>
    </message>
</context>
<context>
    <name>VexaUpdateAccessDlg</name>
    <message>
        <source>Change Listing Type</source>
        <translation>Change Listing Type</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Upload on the Cloud</source>
        <translation>Upload to the Cloud</translation>
    </message>
    <message>
        <source>Download from the Cloud</source>
        <translation>Download from the Cloud</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>fb_description</source>
        <translation>Made with Revidovuz Studio</translation>
    </message>
    <message>
        <source>twt_description</source>
        <translation>My 3D scan, made with Revidovuz Studio</translation>
    </message>
    <message>
        <source>sf_title</source>
        <translation>3D scan by Revidovuz Studio</translation>
    </message>
    <message>
        <source>sf_description</source>
        <translation>This model was scanned and processed with Revidovuz Studio.</translation>
    </message>
</context>
<context>
    <name>BatchModel</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Access</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>Unlisted</source>
        <translation>Unlisted</translation>
    </message>
    <message>
        <source>Public</source>
        <translation>Public</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>Motion</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Static</translation>
    </message>
</context>
<context>
    <name>ExportPhoto</name>
    <message>
        <source>Export photo</source>
        <translation>Export photo</translation>
    </message>
    <message>
        <source>Multiple angles export</source>
        <translation>Multiple angles export</translation>
    </message>
    <message>
        <source>Reset to default folders</source>
        <translation>Reset to default folders</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ExportPhotoDialog</name>
    <message>
        <source>Export photo</source>
        <translation>Export photo</translation>
    </message>
    <message>
        <source>Photo dimensions</source>
        <translation>Photo dimensions</translation>
    </message>
</context>
<context>
    <name>MultipleAngles</name>
    <message>
        <source>Browse...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Select folders for each angle</source>
        <translation>Select folders for each angle</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#ChooseExportedImagePath</source>
        <translation>Choose a folder for the exported photos</translation>
    </message>
    <message>
        <source>#ExportPhotoCantAccessFolders</source>
        <translation>Some of the chosen folders can't be accessed.</translation>
    </message>
    <message>
        <source>#ExportPhotoSelectFoldersAgain</source>
        <translation>Please select the folders again.</translation>
    </message>
    <message>
        <source>#ExportPhotoDuplicatesInDirectory</source>
        <translation>These photos already exist and will be replaced:</translation>
    </message>
    <message>
        <source>#ExportPhotoNameWithAngle</source>
        <translation>%1(angle %2)</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#OrbFusionMeshErrorNoData</source>
        <translation>No mesh could be made from the scan: there is no data.</translation>
    </message>
    <message>
        <source>#MeshSaveQuestion</source>
        <translation>Save the changes to the model?</translation>
    </message>
    <message>
        <source>#MsgForSearchingTurntable</source>
        <translation>Searching for the turntable. Keep the turntable empty and in front of the sensor.</translation>
    </message>
</context>
<context>
    <name>UploadDialogView</name>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>reg_reset_password</source>
        <translation>Do you want to reset your password?</translation>
    </message>
    <message>
        <source>#EnterYourEmail</source>
        <translation>Please enter your e-mail.</translation>
    </message>
    <message>
        <source>reg_check_emal_for_password</source>
        <translation>Please check your e-mail for the password reset link.</translation>
    </message>
    <message>
        <source>#TrySignIn</source>
        <translation>Please try to sign in.</translation>
    </message>
    <message>
        <source>#TokenExpiredPleaseSignIn</source>
        <translation>Your session has expired.\nPlease sign in again.</translation>
    </message>
    <message>
        <source>#CannotMakePayment</source>
        <translation>The payment cannot be made now.\nPlease try again later.</translation>
    </message>
    <message>
        <source>#PaymentPageNotOnPaymentHost</source>
        <translation>The payment page is not on the payment service&apos;s address, so it was not opened.</translation>
    </message>
    <message>
        <source>#EnterUsername</source>
        <translation>Choose a user name (3 to 30 letters, digits, dots or underscores):</translation>
    </message>
    <message>
        <source>#WrongAliasFormat</source>
        <translation>The user name may hold only 3 to 30 letters, digits, dots and underscores.</translation>
    </message>
    <message>
        <source>reg_check_emal_to_activate</source>
        <translation>Please check your e-mail to activate your account.</translation>
    </message>
    <message>
        <source>Invalid passcode or recovery code</source>
        <translation>Invalid passcode or recovery code</translation>
    </message>
    <message>
        <source>In order to proceed enter 6-digit code generated by Google Authenticator App or a recovery code</source>
        <translation>In order to proceed enter 6-digit code generated by Google Authenticator App or a recovery code</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Forgot your password?</source>
        <translation>Forgot your password?</translation>
    </message>
    <message>
        <source>Save password</source>
        <translation>Save password</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Skip and work offline</source>
        <translation>Skip and work offline</translation>
    </message>
</context>
<context>
    <name>Vexa3DModel</name>
    <message>
        <source>Revidovuz Depth Studio</source>
        <translation>Revidovuz Depth Studio</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Human Scan</source>
        <translation>Human Scan</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#OrbPrivacyNoticeAboutFace</source>
        <translation>The scan records your face. It stays on this computer unless you share it.</translation>
    </message>
    <message>
        <source>calibrate:recalibrate</source>
        <translation>This sensor is already calibrated for the turntable. Calibrate it again?</translation>
    </message>
    <message>
        <source>#SelfieTip</source>
        <translation>Look straight at the camera and keep still.</translation>
    </message>
    <message>
        <source>#DSLRWarning</source>
        <translation>A photo camera is connected. Keep it switched on and its lens cap off while you scan.</translation>
    </message>
    <message>
        <source>#LookCalibrationTutorial</source>
        <translation>Do you want to calibrate the photo camera with the depth sensor now?</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#AspectRatioCrop</source>
        <translation>Aspect ratio for cropping</translation>
    </message>
    <message>
        <source>ClockwiseQuestion</source>
        <translation>Counter-clockwise rotation was chosen, but the platform turned clockwise. Keep the order of the photos as it is?</translation>
    </message>
    <message>
        <source>NotClockwiseQuestion</source>
        <translation>Clockwise rotation was chosen, but the platform turned counter-clockwise. Reverse the rotation of the object?</translation>
    </message>
    <message>
        <source>#OrbSave3DViewBeforeExitQuestion</source>
        <translation>The 3D View has unsaved changes. Save it before exit?</translation>
    </message>
    <message>
        <source>#OrbSaveQuestion</source>
        <translation>The result has not been saved. Save it?</translation>
    </message>
    <message>
        <source>#OrbSaveBeforeExitQuestion</source>
        <translation>The result has not been saved. Save it before exit?</translation>
    </message>
</context>
<context>
    <name>VexaCropView</name>
    <message>
        <source>VexaCropView</source>
        <translation>VexaCropView</translation>
    </message>
    <message>
        <source>Aspect ratio for cropping</source>
        <translation>Aspect ratio for cropping</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
</context>
<context>
    <name>Vexa3DViewEditor</name>
    <message>
        <source>Vexa3DViewEditor</source>
        <translation>Vexa3DViewEditor</translation>
    </message>
    <message>
        <source>White Balance</source>
        <translation>White Balance</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Tint</source>
        <translation>Tint</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Set white point</source>
        <translation>Set white point</translation>
    </message>
    <message>
        <source>Set black point</source>
        <translation>Set black point</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Background color</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>Vibrance</source>
        <translation>Vibrance</translation>
    </message>
    <message>
        <source>Paintbrush</source>
        <translation>Paintbrush</translation>
    </message>
    <message>
        <source>Paint</source>
        <translation>Paint</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>White paintbrush</source>
        <translation>White paintbrush</translation>
    </message>
    <message>
        <source>Black paintbrush</source>
        <translation>Black paintbrush</translation>
    </message>
    <message>
        <source>Brush radius</source>
        <translation>Brush radius</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>Erase all</translation>
    </message>
    <message>
        <source>Adjustments</source>
        <translation>Adjustments</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>VexaSignIn</name>
    <message>
        <source>#ClickToEnterViaSocialNetworks</source>
        <translation>Signed up through a social network? Click here</translation>
    </message>
    <message>
        <source>#LoginHint</source>
        <translation>E-mail or user name</translation>
    </message>
</context>
<context>
    <name>signinviasocialnetworks</name>
    <message>
        <source>#SocialLogin</source>
        <translation>Sign in through social networks</translation>
    </message>
    <message>
        <source>#SocialLoginMessage</source>
        <translation>&lt;p %1&gt;Signing in through a social network works only on the &lt;a href="%2"&gt;web platform&lt;/a&gt;. Sign in there, set a password in your account settings and use your e-mail and that password here. If something does not work, &lt;a href="%3"&gt;write to us&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>#VideoRecordingFailed</source>
        <translation>The video could not be recorded. Make sure the camera is in video-recording mode and its memory card has room.</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#3DViewRecordingHint</source>
        <translation>Place the object on the turntable and start the turntable. Press OK when you are ready to record. Record the object over about one and a half full turns.</translation>
    </message>
    <message>
        <source>#3DViewInstructions</source>
        <translation>Sample videos and instructions on recording a 3D View are at %1</translation>
    </message>
    <message>
        <source>#3DViewNoCanon</source>
        <translation>No camera is connected. You can still make a 3D View: record a video of the rotating object and open it with the Import video button of the main window.</translation>
    </message>
</context>
<context>
    <name>VexaCameraSettings</name>
    <message>
        <source>VexaPhotoCameraSettings</source>
        <translation>VexaPhotoCameraSettings</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>Shutter</translation>
    </message>
    <message>
        <source>Aperture</source>
        <translation>Aperture</translation>
    </message>
    <message>
        <source>AF</source>
        <translation>AF</translation>
    </message>
    <message>
        <source>White Balance</source>
        <translation>White Balance</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
</context>
<context>
    <name>CanonValues</name>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program AE</translation>
    </message>
    <message>
        <source>Tv</source>
        <translation>Tv</translation>
    </message>
    <message>
        <source>Av</source>
        <translation>Av</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Bulb</source>
        <translation>Bulb</translation>
    </message>
    <message>
        <source>A_DEP</source>
        <translation>A-DEP</translation>
    </message>
    <message>
        <source>DEP</source>
        <translation>DEP</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Full auto</translation>
    </message>
    <message>
        <source>NightPortrait</source>
        <translation>Night portrait</translation>
    </message>
    <message>
        <source>Sports</source>
        <translation>Sports</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Closeup</source>
        <translation>Close-up</translation>
    </message>
    <message>
        <source>FlashOff</source>
        <translation>Flash off</translation>
    </message>
    <message>
        <source>CreativeAuto</source>
        <translation>Creative auto</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Movie</translation>
    </message>
    <message>
        <source>PhotoInMovie</source>
        <translation>Photo in movie</translation>
    </message>
    <message>
        <source>SceneIntelligentAuto</source>
        <translation>Scene intelligent auto</translation>
    </message>
    <message>
        <source>NightScenes</source>
        <translation>Night scenes</translation>
    </message>
    <message>
        <source>BacklitScenes</source>
        <translation>Backlit scenes</translation>
    </message>
    <message>
        <source>SCN</source>
        <translation>SCN</translation>
    </message>
    <message>
        <source>Children</source>
        <translation>Children</translation>
    </message>
    <message>
        <source>Food</source>
        <translation>Food</translation>
    </message>
    <message>
        <source>CandlelightPortraits</source>
        <translation>Candlelight portraits</translation>
    </message>
    <message>
        <source>CreativeFilter</source>
        <translation>Creative filters</translation>
    </message>
    <message>
        <source>RoughMonoChrome</source>
        <translation>Grainy black and white</translation>
    </message>
    <message>
        <source>SoftFocus</source>
        <translation>Soft focus</translation>
    </message>
    <message>
        <source>ToyCamera</source>
        <translation>Toy camera</translation>
    </message>
    <message>
        <source>Fisheye</source>
        <translation>Fish-eye</translation>
    </message>
    <message>
        <source>WaterColor</source>
        <translation>Water colour</translation>
    </message>
    <message>
        <source>Miniature</source>
        <translation>Miniature</translation>
    </message>
    <message>
        <source>Hdr_Standard</source>
        <translation>HDR standard</translation>
    </message>
    <message>
        <source>Hdr_Vivid</source>
        <translation>HDR vivid</translation>
    </message>
    <message>
        <source>Hdr_Bold</source>
        <translation>HDR bold</translation>
    </message>
    <message>
        <source>Hdr_Embossed</source>
        <translation>HDR embossed</translation>
    </message>
    <message>
        <source>Movie_Fantasy</source>
        <translation>Movie: fantasy</translation>
    </message>
    <message>
        <source>Movie_Old</source>
        <translation>Movie: old film</translation>
    </message>
    <message>
        <source>Movie_Memory</source>
        <translation>Movie: memory</translation>
    </message>
    <message>
        <source>Movie_DirectMono</source>
        <translation>Movie: dramatic black and white</translation>
    </message>
    <message>
        <source>Movie_Mini</source>
        <translation>Movie: miniature</translation>
    </message>
    <message>
        <source>White balance copied from another image</source>
        <translation>White balance copied from another image</translation>
    </message>
    <message>
        <source>Setting the white balance by clicking image coordinates</source>
        <translation>White balance from a point of the picture</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Daylight</source>
        <translation>Daylight</translation>
    </message>
    <message>
        <source>Cloudy</source>
        <translation>Cloudy</translation>
    </message>
    <message>
        <source>Tangsten</source>
        <translation>Tungsten</translation>
    </message>
    <message>
        <source>Fluorescent</source>
        <translation>Fluorescent</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>Manual (set by shooting a white card or paper)</source>
        <translation>Manual (set by shooting a white card or paper)</translation>
    </message>
    <message>
        <source>Shade</source>
        <translation>Shade</translation>
    </message>
    <message>
        <source>Color temperature</source>
        <translation>Colour temperature</translation>
    </message>
    <message>
        <source>Custom white balance: PC-1</source>
        <translation>Custom white balance: PC-1</translation>
    </message>
    <message>
        <source>Custom white balance: PC-2</source>
        <translation>Custom white balance: PC-2</translation>
    </message>
    <message>
        <source>Custom white balance: PC-3</source>
        <translation>Custom white balance: PC-3</translation>
    </message>
    <message>
        <source>Custom white balance: PC-4</source>
        <translation>Custom white balance: PC-4</translation>
    </message>
    <message>
        <source>Custom white balance: PC-5</source>
        <translation>Custom white balance: PC-5</translation>
    </message>
    <message>
        <source>Manual 2</source>
        <translation>Manual 2</translation>
    </message>
    <message>
        <source>Manual 3</source>
        <translation>Manual 3</translation>
    </message>
    <message>
        <source>Manual 4</source>
        <translation>Manual 4</translation>
    </message>
    <message>
        <source>Manual 5</source>
        <translation>Manual 5</translation>
    </message>
    <message>
        <source>AwbWhite</source>
        <translation>Auto (white priority)</translation>
    </message>
</context>
<context>
    <name>Vexa3DViewDialog</name>
    <message>
        <source>Clockwise Rotation</source>
        <translation>Clockwise Rotation</translation>
    </message>
</context>
<context>
    <name>Vexa3DView</name>
    <message>
        <source>Orbiquant Revidovuz Studio</source>
        <translation>Orbiquant Revidovuz Studio</translation>
    </message>
</context>
<context>
    <name>VexaShowView</name>
    <message>
        <source>VexaShowView</source>
        <translation>VexaShowView</translation>
    </message>
    <message>
        <source>ICON</source>
        <translation>ICON</translation>
    </message>
</context>
<context>
    <name>VexaShowViewSettings</name>
    <message>
        <source>VexaShowViewSettings</source>
        <translation>VexaShowViewSettings</translation>
    </message>
    <message>
        <source>Set Start Frame</source>
        <translation>Set Start Frame</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Reset View</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#StartFrameIsSelected</source>
        <translation>The start frame of the 3D View is selected.</translation>
    </message>
    <message>
        <source>#OrbSave3DViewQuestion</source>
        <translation>Save the changes of the 3D View?</translation>
    </message>
    <message>
        <source>#CantSavePhoto</source>
        <translation>The photo could not be saved.</translation>
    </message>
    <message>
        <source>#ARInvalidBoundary</source>
        <translation>The AR masks give no boundary of the object.</translation>
    </message>
    <message>
        <source>#InvalidLinksData</source>
        <translation>The cloud answered with invalid upload links.</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Video Player</source>
        <translation>Video Player</translation>
    </message>
    <message>
        <source>Make sure that you recorded 1.2 spins for the best result</source>
        <translation>Make sure that you recorded 1.2 spins for the best result</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>turntable_tutorial:step1</source>
        <translation>Connect the 3D sensor to the computer and wait until its picture appears.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step2</source>
        <translation>Put the turntable on a flat surface in front of the sensor.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step3</source>
        <translation>Place the object in the middle of the turntable.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step4</source>
        <translation>Aim the sensor at the object from about 40 cm, slightly above it.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step5</source>
        <translation>Press Start to begin the scan.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step6</source>
        <translation>Let the turntable make a full turn; do not move the sensor.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step7</source>
        <translation>Check the 3D model and edit it if needed.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step8</source>
        <translation>Save the model or share it.</translation>
    </message>
    <message>
        <source>head_scan_tutorial:step1</source>
        <translation>Sit facing the sensor, about 50 cm away.</translation>
    </message>
    <message>
        <source>head_scan_tutorial:step2</source>
        <translation>Keep your head still and look straight ahead.</translation>
    </message>
    <message>
        <source>head_scan_tutorial:step3</source>
        <translation>Move the sensor slowly around the head from one side to the other.</translation>
    </message>
    <message>
        <source>head_scan_tutorial:step4</source>
        <translation>Scan the top and the back of the head as well.</translation>
    </message>
    <message>
        <source>head_scan_tutorial:step5</source>
        <translation>Check the 3D model of the head.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step1</source>
        <translation>Stand facing the sensor, about 1.5 m away.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step2</source>
        <translation>Hold your arms slightly away from the body.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step3</source>
        <translation>Stand in the middle of the turntable or the marked place.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step4</source>
        <translation>Turn slowly on the spot, or let the turntable turn you.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step5</source>
        <translation>Move the sensor from the head down to the feet.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step6</source>
        <translation>Check the 3D model of the body.</translation>
    </message>
    <message>
        <source>object_scan_tutorial:step1</source>
        <translation>Place the object in front of the sensor.</translation>
    </message>
    <message>
        <source>object_scan_tutorial:step2</source>
        <translation>Put the object on the turntable for an even scan.</translation>
    </message>
    <message>
        <source>object_scan_tutorial:step3</source>
        <translation>Keep the whole object in the sensor's view.</translation>
    </message>
    <message>
        <source>object_scan_tutorial:step4</source>
        <translation>Turn the object slowly until it has made a full turn.</translation>
    </message>
    <message>
        <source>object_scan_tutorial:step5</source>
        <translation>Check the 3D model of the object.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step1</source>
        <translation>Connect the camera to the computer and switch it on.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step2</source>
        <translation>Calibrate the camera with the printed board.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step3</source>
        <translation>Aim the camera at the object.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step5</source>
        <translation>Take the photos while the turntable turns.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step6</source>
        <translation>Check the photos on the screen.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step7</source>
        <translation>Build the 3D model from the photos.</translation>
    </message>
</context>
<context>
    <name>VexaTutorialDialog</name>
    <message>
        <source>Turntable Tutorial</source>
        <translation>Turntable Tutorial</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>Prev</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#NoPaymentTransactions</source>
        <translation>There are no payments in your account yet.</translation>
    </message>
    <message>
        <source>#PleaseChooseTransaction</source>
        <translation>Please tick the payments whose invoices you need.</translation>
    </message>
    <message>
        <source>#NoPaymentDetails</source>
        <translation>This payment has no amount, so there is no invoice for it:</translation>
    </message>
    <message>
        <source>#InvoiceCantBeGenerated</source>
        <translation>The invoice for "%1" cannot be generated.</translation>
    </message>
    <message>
        <source>#InvoiceDownloadedSuccessfully</source>
        <translation>The invoice for "%1" has been saved.</translation>
    </message>
    <message>
        <source>#ChooseInvoicePath</source>
        <translation>Choose where to save the invoice</translation>
    </message>
    <message>
        <source>Adobe PDF Files</source>
        <translation>Adobe PDF Files</translation>
    </message>
    <message>
        <source>Can't save the file</source>
        <translation>Can't save the file</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Downloading failed</source>
        <translation>Downloading failed</translation>
    </message>
</context>
<context>
    <name>VexaBuyExtraModels</name>
    <message>
        <source>Buy extra models</source>
        <translation>Buy extra models</translation>
    </message>
    <message>
        <source>Number of models:</source>
        <translation>Number of models:</translation>
    </message>
    <message>
        <source>Total price:</source>
        <translation>Total price:</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PaymentHistoryView</name>
    <message>
        <source>Your Payment History</source>
        <translation>Your Payment History</translation>
    </message>
    <message>
        <source>History period</source>
        <translation>History period</translation>
    </message>
    <message>
        <source>#PaymentHistoryDescription</source>
        <translation>Tick the payments and press Invoice to save their invoices.</translation>
    </message>
    <message>
        <source>Invoice</source>
        <translation>Invoice</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PaymentHistoryPresenter</name>
    <message>
        <source>Approved</source>
        <translation>Approved</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>Canceled</translation>
    </message>
    <message>
        <source>Suspended</source>
        <translation>Suspended</translation>
    </message>
    <message>
        <source>Reactivated</source>
        <translation>Reactivated</translation>
    </message>
    <message>
        <source>Refunded</source>
        <translation>Refunded</translation>
    </message>
    <message>
        <source>Partially refunded</source>
        <translation>Partially refunded</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
</context>
<context>
    <name>VexaAccount</name>
    <message>
        <source>Buy extra models</source>
        <translation>Buy extra models</translation>
    </message>
    <message>
        <source>Payment history</source>
        <translation>Payment history</translation>
    </message>
</context>
<context>
    <name>VexaUploadProgress</name>
    <message>
        <source>VexaUploadProgress</source>
        <translation>Upload progress</translation>
    </message>
    <message>
        <source>Current:</source>
        <translation>Current:</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Upload canceled by user</source>
        <translation>Upload canceled by user</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>#CantOpenVideo</source>
        <translation>The video could not be opened.</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Can't load materials</source>
        <translation>Can't load materials</translation>
    </message>
    <message>
        <source>The print service address is not set up</source>
        <translation>The print service address is not set up</translation>
    </message>
    <message>
        <source>The print service sent an unreadable reply</source>
        <translation>The print service sent an unreadable reply</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#CommercialUsageQuestion</source>
        <translation>Do you share the model for commercial use?\nCommercial: the model is prepared by the cloud for your account.\nNon-commercial: the scan is shared with its pedestal.</translation>
    </message>
</context>
<context>
    <name>VexaBatchDialog</name>
    <message>
        <source>3D Scanning mode</source>
        <translation>3D Scanning mode</translation>
    </message>
    <message>
        <source>Add selected</source>
        <translation>Add selected</translation>
    </message>
    <message>
        <source>Add all list</source>
        <translation>Add all list</translation>
    </message>
    <message>
        <source>Processing list</source>
        <translation>Processing list</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>Check all</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>Selected items:</source>
        <translation>Selected items:</translation>
    </message>
    <message>
        <source>Upload to account</source>
        <translation>Upload to account</translation>
    </message>
    <message>
        <source>Overwrite if SKU already exists</source>
        <translation>Overwrite if SKU already exists</translation>
    </message>
    <message>
        <source>Enable zoom</source>
        <translation>Enable zoom</translation>
    </message>
    <message>
        <source>Enable HD zoom</source>
        <translation>Enable HD zoom</translation>
    </message>
    <message>
        <source>Apply Preset</source>
        <translation>Apply Preset</translation>
    </message>
</context>
<context>
    <name>BatchView</name>
    <message>
        <source>Selected items:</source>
        <translation>Selected items:</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Batch processing</translation>
    </message>
</context>
<context>
    <name>BatchLogModel</name>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>SKU</source>
        <translation>SKU</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Additional Info</source>
        <translation>Additional Info</translation>
    </message>
</context>
<context>
    <name>VexaBatchLog</name>
    <message>
        <source>Batch Processing</source>
        <translation>Batch Processing</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Batch processing</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Uploaded</source>
        <translation>Uploaded</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Imported</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>Canceled</translation>
    </message>
    <message>
        <source>Preset has been applied</source>
        <translation>Preset has been applied</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>Link copied</source>
        <translation>Link copied</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#PublicProfile</source>
        <translation>Public profile:</translation>
    </message>
    <message>
        <source>#SubscriptionExpired</source>
        <translation>Your subscription has expired. Renew it on the pricing page before buying extra models.</translation>
    </message>
    <message>
        <source>#CancelSubscriptionQuestion</source>
        <translation>Do you really want to cancel your subscription?</translation>
    </message>
    <message>
        <source>#FreeAccountActivated</source>
        <translation>The free plan is active now.</translation>
    </message>
    <message>
        <source>reg_info_updated</source>
        <translation>Your account details have been updated.</translation>
    </message>
    <message>
        <source>reg_password_changed</source>
        <translation>Your password has been changed.</translation>
    </message>
</context>
<context>
    <name>VexaAccount</name>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Edit Account</source>
        <translation>Edit Account</translation>
    </message>
    <message>
        <source>Next payment date:</source>
        <translation>Next payment date:</translation>
    </message>
    <message>
        <source>Subscription Plans</source>
        <translation>Subscription Plans</translation>
    </message>
    <message>
        <source>Find the right pricing plan for your business</source>
        <translation>Find the right pricing plan for your business</translation>
    </message>
    <message>
        <source>Monthly Pricing</source>
        <translation>Monthly Pricing</translation>
    </message>
    <message>
        <source>Annual Pricing</source>
        <translation>Annual Pricing</translation>
    </message>
    <message>
        <source>#AccountsTermsText</source>
        <translation>* Each additional view is paid separately once the monthly views are used up. ** Business plans include priority support.</translation>
    </message>
    <message>
        <source>#AccountsTermsNote</source>
        <translation>Extra views cost %1 each on the Premium plan and %2 each on the Business plan.</translation>
    </message>
    <message>
        <source>See your payment history</source>
        <translation>See your payment history</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>#AvailableModelsCount</source>
        <translation>Available models: %1</translation>
    </message>
    <message>
        <source>#SubscriptionExpired_next_payment_label</source>
        <translation>Your subscription has expired</translation>
    </message>
    <message>
        <source>#PricePerMonth</source>
        <translation>$%1/month</translation>
    </message>
    <message>
        <source>#PricePerYear</source>
        <translation>$%1/year</translation>
    </message>
    <message>
        <source>Enterprise</source>
        <translation>Enterprise</translation>
    </message>
    <message>
        <source>Get a quote</source>
        <translation>Get a quote</translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>Unlimited</translation>
    </message>
    <message>
        <source>High traffic volume</source>
        <translation>High traffic volume</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>Activate</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>Contact us</source>
        <translation>Contact us</translation>
    </message>
    <message>
        <source>Show all features</source>
        <translation>Show all features</translation>
    </message>
    <message>
        <source>Number of views</source>
        <translation>Number of views</translation>
    </message>
    <message>
        <source>Includes views/month</source>
        <translation>Includes views/month</translation>
    </message>
    <message>
        <source>No logo and 'Powered by
Orbiquant' watermark</source>
        <translation>No logo and 'Powered by
Orbiquant' watermark</translation>
    </message>
    <message>
        <source>Private and Unlisted 3D Views</source>
        <translation>Private and Unlisted 3D Views</translation>
    </message>
    <message>
        <source>HD Zoom</source>
        <translation>HD Zoom</translation>
    </message>
    <message>
        <source>Orbiquant.AI analytics</source>
        <translation>Orbiquant.AI analytics</translation>
    </message>
    <message>
        <source>Disable the logo for video export
to social media</source>
        <translation>Disable the logo for video export
to social media</translation>
    </message>
    <message>
        <source>Player customization</source>
        <translation>Player customization</translation>
    </message>
    <message>
        <source>AR integration</source>
        <translation>AR integration</translation>
    </message>
    <message>
        <source>SDK/API access for automatic
synchronization with online stores</source>
        <translation>SDK/API access for automatic
synchronization with online stores</translation>
    </message>
</context>
<context>
    <name>VexaEditAccountInfo</name>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Personal information</source>
        <translation>Personal information</translation>
    </message>
    <message>
        <source>Company information</source>
        <translation>Company information</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Website URL</source>
        <translation>Website URL</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation>E-mail address</translation>
    </message>
    <message>
        <source>Bio</source>
        <translation>Bio</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>#BirthdayNote</source>
        <translation>We need your birthday to confirm that you are old enough to use the service.</translation>
    </message>
    <message>
        <source>#PersonalInfoNote</source>
        <translation>Your personal information is never shown on your public profile.</translation>
    </message>
    <message>
        <source>Company name</source>
        <translation>Company name</translation>
    </message>
    <message>
        <source>Company e-mail</source>
        <translation>Company e-mail</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Long description</source>
        <translation>Long description</translation>
    </message>
    <message>
        <source>2000 characters remaining</source>
        <translation>2000 characters remaining</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>ZIP code</source>
        <translation>ZIP code</translation>
    </message>
    <message>
        <source>City</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Address line 1</source>
        <translation>Address line 1</translation>
    </message>
    <message>
        <source>Address line 2</source>
        <translation>Address line 2</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VexaChangePassword</name>
    <message>
        <source>Change Password</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>Current password*</source>
        <translation>Current password*</translation>
    </message>
    <message>
        <source>New password*</source>
        <translation>New password*</translation>
    </message>
    <message>
        <source>New password repeat*</source>
        <translation>New password repeat*</translation>
    </message>
    <message>
        <source>Forgot your password?</source>
        <translation>Forgot your password?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VexaSettings</name>
    <message>
        <source>Account Details</source>
        <translation>Account Details</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>Change password</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#NoCloudModels</source>
        <translation>There are no models in your cloud account yet.</translation>
    </message>
    <message>
        <source>#DeleteModelQuestion</source>
        <translation>Delete the selected model from the cloud?</translation>
    </message>
    <message>
        <source>#DeleteModelsQuestion</source>
        <translation>Delete the %1 selected models from the cloud?</translation>
    </message>
    <message>
        <source>#ModelsInfoUpdatingFailed</source>
        <translation>The model information could not be updated.</translation>
    </message>
    <message>
        <source>#ModelInfoSuccessfullyUpdated</source>
        <translation>The model information has been updated.</translation>
    </message>
    <message>
        <source>#ModelsInfoSuccessfullyUpdated</source>
        <translation>The models' information has been updated.</translation>
    </message>
    <message>
        <source>#CantUpdateAccountInformation</source>
        <translation>The account information could not be updated.\nPlease try again later.</translation>
    </message>
    <message>
        <source>Can't get embed code</source>
        <translation>Can't get embed code</translation>
    </message>
</context>
<context>
    <name>VexaCloudBrowser</name>
    <message>
        <source>Cloud Browser</source>
        <translation>Cloud Browser</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Embed</source>
        <translation>Embed</translation>
    </message>
    <message>
        <source>Edit properties</source>
        <translation>Edit properties</translation>
    </message>
    <message>
        <source>Open URL</source>
        <translation>Open URL</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Video generator has already started</source>
        <translation>Video generator has already started</translation>
    </message>
    <message>
        <source>Loop detection error:
</source>
        <translation>Loop detection error:
</translation>
    </message>
    <message>
        <source>#CantOpenVideoForSlicing</source>
        <translation>Can't open the video to make the clip</translation>
    </message>
    <message>
        <source>Video writer can't open path: </source>
        <translation>Video writer can't open path: </translation>
    </message>
    <message>
        <source>Can't initialize video writer:
</source>
        <translation>Can't initialize video writer:
</translation>
    </message>
    <message>
        <source>Writing frames failed</source>
        <translation>Writing frames failed</translation>
    </message>
    <message>
        <source>Can't save video</source>
        <translation>Can't save video</translation>
    </message>
</context>
<context>
    <name>ProgressPlate</name>
    <message>
        <source>#VideoSlicing</source>
        <translation>Taking the frames of one turn</translation>
    </message>
    <message>
        <source>#VideoFramesWriting</source>
        <translation>Writing the video clip</translation>
    </message>
</context>
<context>
    <name>BatchView</name>
    <message>
        <source>Current:</source>
        <translation>Current:</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#EmptyProcessingList</source>
        <translation>The processing list is empty.</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Calibration failed</source>
        <translation>Calibration failed</translation>
    </message>
    <message>
        <source>Can't retrieve intrinsics of device %s</source>
        <translation>Can't retrieve intrinsics of device %s</translation>
    </message>
    <message>
        <source>Invalid devices</source>
        <translation>Invalid devices</translation>
    </message>
    <message>
        <source>Different frame counts</source>
        <translation>Different frame counts</translation>
    </message>
    <message>
        <source>No frames in video</source>
        <translation>No frames in video</translation>
    </message>
    <message>
        <source>No frames with chessboard corners</source>
        <translation>No frames with chessboard corners</translation>
    </message>
    <message>
        <source>Point counts different</source>
        <translation>Point counts different</translation>
    </message>
    <message>
        <source>Can't add transform pair</source>
        <translation>Can't add transform pair</translation>
    </message>
    <message>
        <source>No frames with corners</source>
        <translation>No frames with corners</translation>
    </message>
    <message>
        <source>Can't find points</source>
        <translation>Can't find points</translation>
    </message>
    <message>
        <source>No color calibration info</source>
        <translation>No color calibration info</translation>
    </message>
    <message>
        <source>Invalid points count</source>
        <translation>Invalid points count</translation>
    </message>
    <message>
        <source>Invalid device</source>
        <translation>Invalid device</translation>
    </message>
    <message>
        <source>Invalid device info</source>
        <translation>Invalid device info</translation>
    </message>
    <message>
        <source>Can't save ddm file %s</source>
        <translation>Can't save ddm file %s</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>calibrate:err_NoFrameFromSensor</source>
        <translation>Shot failed: no frame from the sensor.</translation>
    </message>
    <message>
        <source>calibrate:err_NoFrameFromCanon</source>
        <translation>Shot failed: no picture from the Canon camera.</translation>
    </message>
    <message>
        <source>calibrate:err_NoCornersOnColorSensor</source>
        <translation>Shot failed: the board was not found on the sensor's colour image.</translation>
    </message>
    <message>
        <source>calibrate:err_NoCornersOnDepthSensor</source>
        <translation>Shot failed: the board was not found on the sensor's depth image.</translation>
    </message>
    <message>
        <source>calibrate:err_NoCornersOnCanon</source>
        <translation>Shot failed: the board was not found on the Canon picture.</translation>
    </message>
    <message>
        <source>calibrate:complete_bad_calibration</source>
        <translation>The calibration failed. Please try again.</translation>
    </message>
    <message>
        <source>calibrate:complete_success</source>
        <translation>The calibration is complete.</translation>
    </message>
    <message>
        <source>calibrate:complete_Intrinsic_bad_calibration</source>
        <translation>The camera lens calibration failed.</translation>
    </message>
    <message>
        <source>calibrate:complete_Extrinsic_bad_calibration</source>
        <translation>Placing the camera beside the sensor failed.</translation>
    </message>
    <message>
        <source>calibrate:complete_Intrinsic_success</source>
        <translation>The camera lens is calibrated.</translation>
    </message>
    <message>
        <source>calibrate:complete_Extrinsic_success</source>
        <translation>The camera is placed beside the sensor.</translation>
    </message>
    <message>
        <source>calibrate:before_calibrate</source>
        <translation>Place the printed board in front of the camera and the sensor, then press Start.</translation>
    </message>
    <message>
        <source>#PrintBoard</source>
        <translation>Print the calibration board from the folder that opens next, at 100% scale.</translation>
    </message>
    <message>
        <source>#CanonCalibrationFail</source>
        <translation>The Canon camera calibration failed. A new calibration starts when you close this message.</translation>
    </message>
    <message>
        <source>#CanonCalibrationSuccess</source>
        <translation>The Canon camera is calibrated.</translation>
    </message>
    <message>
        <source>Canon Calibration</source>
        <translation>Canon Calibration</translation>
    </message>
</context>
<context>
    <name>VexaCameraCalibration</name>
    <message>
        <source>Camera Calibration</source>
        <translation>Camera Calibration</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>statusShotCount</source>
        <translation>statusShotCount</translation>
    </message>
    <message>
        <source>statusShotTimer</source>
        <translation>statusShotTimer</translation>
    </message>
    <message>
        <source>statusError</source>
        <translation>statusError</translation>
    </message>
</context>
<context>
    <name>VexaPaperSize</name>
    <message>
        <source>Paper Size </source>
        <translation>Paper Size </translation>
    </message>
    <message>
        <source>Please, choose your calibration paper size</source>
        <translation>Please, choose your calibration paper size</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>B4</source>
        <translation>B4</translation>
    </message>
    <message>
        <source>Custom size</source>
        <translation>Custom size</translation>
    </message>
    <message>
        <source>Square's size (mm)</source>
        <translation>Square's size (mm)</translation>
    </message>
    <message>
        <source>Marker's size (mm)</source>
        <translation>Marker's size (mm)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>AutoSiginSucceeded</source>
        <translation>You are signed in to your new account.</translation>
    </message>
</context>
<context>
    <name>TwoFactorVerification</name>
    <message>
        <source>Enter your verification code</source>
        <translation>Enter your verification code</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Two-factor verification is enabled on your account. You'll get a text message from Instagram with your verification code.
If you didn't get the code, you can try one more time</source>
        <translation>Two-factor verification is enabled on your account. You'll get a text message from Instagram with your verification code.
If you didn't get the code, you can try one more time</translation>
    </message>
    <message>
        <source> after %1 sec</source>
        <translation> after %1 sec</translation>
    </message>
    <message>
        <source>Get code</source>
        <translation>Get code</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Verify</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>The code shouldn't be empty</source>
        <translation>The code shouldn't be empty</translation>
    </message>
</context>
<context>
    <name>SimpleRegistration</name>
    <message>
        <source>Registration</source>
        <translation>Registration</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Sign Up</translation>
    </message>
    <message>
        <source>First name*</source>
        <translation>First name*</translation>
    </message>
    <message>
        <source>Last name*</source>
        <translation>Last name*</translation>
    </message>
    <message>
        <source>E-mail*</source>
        <translation>E-mail*</translation>
    </message>
    <message>
        <source>Repeat e-mail*</source>
        <translation>Repeat e-mail*</translation>
    </message>
    <message>
        <source>User name*</source>
        <translation>User name*</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SimpleSignIn</name>
    <message>
        <source>Sign In</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>First time</source>
        <translation>First time</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
</context>
<context>
    <name>VexaOrderPrinting</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>Price:</translation>
    </message>
    <message>
        <source>Make Order</source>
        <translation>Make Order</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Incorrect preview data</source>
        <translation>Incorrect preview data</translation>
    </message>
</context>
<context>
    <name>vexaPrivacyPolicy</name>
    <message>
        <source>Privacy Policy</source>
        <translation>Privacy Policy</translation>
    </message>
    <message>
        <source>I accept</source>
        <translation>I accept</translation>
    </message>
    <message>
        <source>I do not accept</source>
        <translation>I do not accept</translation>
    </message>
</context>
<context>
    <name>VexaRegDialog</name>
    <message>
        <source>Registration</source>
        <translation>Registration</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Sign Up</translation>
    </message>
    <message>
        <source>Choose a username</source>
        <translation>Choose a username</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>#BirthdayNote</source>
        <translation>We need your birthday to confirm that you are old enough to use the service.</translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation>E-mail address</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Repeat password</translation>
    </message>
    <message>
        <source>Already have an account?</source>
        <translation>Already have an account?</translation>
    </message>
    <message>
        <source>Sign in here</source>
        <translation>Sign in here</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#PasswordHint</source>
        <translation>%1 to %2 characters</translation>
    </message>
    <message>
        <source>#PrivacyText</source>
        <translation>I agree to the &lt;a href="%1" style="%4"&gt;Privacy Policy&lt;/a&gt; and the &lt;a href="%2" style="%4"&gt;Terms of Service&lt;/a&gt; and accept the &lt;a href="%3" style="%4"&gt;Cookie Policy&lt;/a&gt;</translation>
    </message>
    <message>
        <source>#PrivacyTextRu</source>
        <translation>I agree to the &lt;a href="%1" style="%4"&gt;Privacy Policy&lt;/a&gt; and the &lt;a href="%2" style="%4"&gt;Terms of Service&lt;/a&gt;, accept the &lt;a href="%3" style="%4"&gt;Cookie Policy&lt;/a&gt; and give my &lt;a href="%5" style="%4"&gt;consent to the processing of personal data&lt;/a&gt;</translation>
    </message>
    <message>
        <source>#NewsletterText</source>
        <translation>Send me news and offers by e-mail</translation>
    </message>
    <message>
        <source>#PrivacyPolicyWarning</source>
        <translation>Please accept the Privacy Policy and the Terms of Service to sign up.</translation>
    </message>
</context>
<context>
    <name>VexaMakeOrder3dPrint</name>
    <message>
        <source>Order Printing</source>
        <translation>Order Printing</translation>
    </message>
    <message>
        <source>#Shipment Info</source>
        <translation>Shipment Info</translation>
    </message>
    <message>
        <source>#Billing Info</source>
        <translation>Billing Info</translation>
    </message>
    <message>
        <source>#First name*</source>
        <translation>First name*</translation>
    </message>
    <message>
        <source>#Last name*</source>
        <translation>Last name*</translation>
    </message>
    <message>
        <source>#E-mail*</source>
        <translation>E-mail*</translation>
    </message>
    <message>
        <source>#Phone*</source>
        <translation>Phone*</translation>
    </message>
    <message>
        <source>#Company name</source>
        <translation>Company name</translation>
    </message>
    <message>
        <source>#Country*</source>
        <translation>Country*</translation>
    </message>
    <message>
        <source>#State code*</source>
        <translation>State code*</translation>
    </message>
    <message>
        <source>	#Zip code*</source>
        <translation>Zip code*</translation>
    </message>
    <message>
        <source>#City*</source>
        <translation>City*</translation>
    </message>
    <message>
        <source>	#Address Line 1*</source>
        <translation>Address Line 1*</translation>
    </message>
    <message>
        <source>	#Address Line 2</source>
        <translation>Address Line 2</translation>
    </message>
    <message>
        <source>#VAT number</source>
        <translation>VAT number</translation>
    </message>
    <message>
        <source>#BillingInfo is the same</source>
        <translation>Billing info is the same</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VexaChooseDeliveryType</name>
    <message>
        <source>Order Printing</source>
        <translation>Order Printing</translation>
    </message>
    <message>
        <source>#Delivery Types</source>
        <translation>Delivery Types</translation>
    </message>
    <message>
        <source>#Your Price</source>
        <translation>Your Price</translation>
    </message>
    <message>
        <source>#3D Printing</source>
        <translation>3D Printing</translation>
    </message>
    <message>
        <source>#Delivery</source>
        <translation>Delivery</translation>
    </message>
    <message>
        <source>#Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Make Order</source>
        <translation>Make Order</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>#ConnectionToPrintingServiceFailed</source>
        <translation>Could not connect to the 3D printing service.</translation>
    </message>
    <message>
        <source>#ThePriceIsEqualToZero</source>
        <translation>The price of the print is zero; the order cannot be placed.</translation>
    </message>
    <message>
        <source>#NoDeliverServices</source>
        <translation>The printing service offers no delivery for this order.</translation>
    </message>
    <message>
        <source>#MakeOrderError</source>
        <translation>The order could not be placed.</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#MakeOrder</source>
        <translation>Your order has been placed.</translation>
    </message>
</context>
<context>
    <name>VexaDataFolders</name>
    <message>
        <source>Data folders</source>
        <translation>Data folders</translation>
    </message>
    <message>
        <source>VXM folder</source>
        <translation>VXM folder</translation>
    </message>
    <message>
        <source>Cache folder</source>
        <translation>Cache folder</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Choose vxm directory</source>
        <translation>Choose vxm directory</translation>
    </message>
    <message>
        <source>Choose cache directory</source>
        <translation>Choose cache directory</translation>
    </message>
</context>
<context>
    <name>VexaHelp</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Open about</source>
        <translation>Open about</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Show manual</source>
        <translation>Show manual</translation>
    </message>
    <message>
        <source>Acknowledgments</source>
        <translation>Acknowledgments</translation>
    </message>
    <message>
        <source>Show Acknowledgments</source>
        <translation>Show Acknowledgments</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>VexaAbout</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>VexaSettings</name>
    <message>
        <source>Edit your account information</source>
        <translation>Edit your account information</translation>
    </message>
    <message>
        <source>Edit details</source>
        <translation>Edit details</translation>
    </message>
    <message>
        <source>Data folders</source>
        <translation>Data folders</translation>
    </message>
    <message>
        <source>Change the default save folder</source>
        <translation>Change the default save folder</translation>
    </message>
    <message>
        <source>Change folders</source>
        <translation>Change folders</translation>
    </message>
    <message>
        <source>Change or reset your current password</source>
        <translation>Change or reset your current password</translation>
    </message>
    <message>
        <source>Change or reset</source>
        <translation>Change or reset</translation>
    </message>
    <message>
        <source>Change presets</source>
        <translation>Change presets</translation>
    </message>
    <message>
        <source>Proxy settings</source>
        <translation>Proxy settings</translation>
    </message>
    <message>
        <source>Use proxy</source>
        <translation>Use proxy</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Show manual</source>
        <translation>Show manual</translation>
    </message>
    <message>
        <source>Learn manual</source>
        <translation>Learn manual</translation>
    </message>
    <message>
        <source>Acknowledgments</source>
        <translation>Acknowledgments</translation>
    </message>
    <message>
        <source>Show Acknowledgments</source>
        <translation>Show Acknowledgments</translation>
    </message>
    <message>
        <source>Open PDF file</source>
        <translation>Open PDF file</translation>
    </message>
    <message>
        <source>Personal data</source>
        <translation>Personal data</translation>
    </message>
    <message>
        <source>Download personal data</source>
        <translation>Download personal data</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Locked .vxm files</source>
        <translation>Locked .vxm files</translation>
    </message>
    <message>
        <source>Clear locked .vxm files</source>
        <translation>Clear locked .vxm files</translation>
    </message>
    <message>
        <source>Clear locks</source>
        <translation>Clear locks</translation>
    </message>
    <message>
        <source>Events for shooting</source>
        <translation>Events for shooting</translation>
    </message>
    <message>
        <source>Add or change events</source>
        <translation>Add or change events</translation>
    </message>
    <message>
        <source>Change events</source>
        <translation>Change events</translation>
    </message>
    <message>
        <source>Remove account</source>
        <translation>Remove account</translation>
    </message>
    <message>
        <source>Contact the support to remove your account</source>
        <translation>Contact the support to remove your account</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Help &amp; Options</source>
        <translation>Help &amp; Options</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Check updates</source>
        <translation>Check updates</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#ProxyTurnedOff</source>
        <translation>Proxy is turned off</translation>
    </message>
    <message>
        <source>#ProxyTurnedOn</source>
        <translation>Proxy is turned on</translation>
    </message>
    <message>
        <source>#LocksHaveBeenDeleted</source>
        <translation>Locks have been deleted</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Can't delete file: %1</source>
        <translation>Can't delete file: %1</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VexaDeveloper</name>
    <message>
        <source>Enter command</source>
        <translation>Enter command</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Iterations</source>
        <translation>Iterations</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>This option is allowed only for scanned models</source>
        <translation>This option is allowed only for scanned models</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
</context>
<context>
    <name>ProductionTracking</name>
    <message>
        <source>Events for shooting</source>
        <translation>Events for shooting</translation>
    </message>
    <message>
        <source>Activate events</source>
        <translation>Activate events</translation>
    </message>
    <message>
        <source>On Start Event</source>
        <translation>On Start Event</translation>
    </message>
    <message>
        <source>On Save Event</source>
        <translation>On Save Event</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>JSON</source>
        <translation>JSON</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>Can't send event</source>
        <translation>Can't send event</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#ProductionTrackingUnavailable</source>
        <translation>Events for shooting are not available in this version</translation>
    </message>
    <message>
        <source>Username or password is empty</source>
        <translation>Username or password is empty</translation>
    </message>
    <message>
        <source>Login failed</source>
        <translation>Login failed</translation>
    </message>
    <message>
        <source>Can't open the video file</source>
        <translation>Can't open the video file</translation>
    </message>
    <message>
        <source>Can't open the preview file</source>
        <translation>Can't open the preview file</translation>
    </message>
    <message>
        <source>Uploading the preview failed</source>
        <translation>Uploading the preview failed</translation>
    </message>
    <message>
        <source>Configuring the preview failed</source>
        <translation>Configuring the preview failed</translation>
    </message>
    <message>
        <source>Initialization of the uploading failed</source>
        <translation>Initialization of the uploading failed</translation>
    </message>
    <message>
        <source>Uploading the video failed</source>
        <translation>Uploading the video failed</translation>
    </message>
    <message>
        <source>Configuring the video failed</source>
        <translation>Configuring the video failed</translation>
    </message>
    <message>
        <source>The preview has wrong aspect ratio</source>
        <translation>The preview has wrong aspect ratio</translation>
    </message>
    <message>
        <source>The video duration is too long</source>
        <translation>The video duration is too long</translation>
    </message>
    <message>
        <source>The given format isn't supported</source>
        <translation>The given format isn't supported</translation>
    </message>
    <message>
        <source>Video preview format (%1) not supported</source>
        <translation>Video preview format (%1) not supported</translation>
    </message>
</context>
<context>
    <name>Smtp</name>
    <message>
        <source>Message sent</source>
        <translation>Message sent</translation>
    </message>
    <message>
        <source>Failed to send message</source>
        <translation>Failed to send message</translation>
    </message>
    <message>
        <source>Qt Simple SMTP client</source>
        <translation>Qt Simple SMTP client</translation>
    </message>
    <message>
        <source>Couldn't open the file

</source>
        <translation>Couldn't open the file

</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>#SMTPConnectionProblem</source>
        <translation>The mail server closed the connection.</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#EnterProfileName</source>
        <translation>Enter a name for the preset (1 to 32 characters):</translation>
    </message>
</context>
<context>
    <name>NameVXM</name>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Filename</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Incorrect ip</source>
        <translation>Incorrect ip</translation>
    </message>
    <message>
        <source>Incorrect port</source>
        <translation>Incorrect port</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#BatchImportedImagesFolderProblem</source>
        <translation>Some folders hold fewer than two photos and were not added.</translation>
    </message>
    <message>
        <source>#ChooseImportedImagesPath</source>
        <translation>Choose the folders of 360-degree photos</translation>
    </message>
    <message>
        <source>#BatchImportNotEnoughDiscSpace</source>
        <translation>There is not enough disk space to save the 3D View. Free at least %1 MB and press Retry, or press Abort to stop the import.</translation>
    </message>
    <message>
        <source>#PathNotExist</source>
        <translation>The folder %1 is not accessible.</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Import canceled by user</source>
        <translation>Import canceled by user</translation>
    </message>
</context>
<context>
    <name>BatchView</name>
    <message>
        <source>Choose files for import</source>
        <translation>Choose files for import</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#HowToRemoveBG</source>
        <translation>The backgrounds are removed by an outside web service. The images of this 3D View are sent to it, and each image costs one credit of your account there. By using the service you accept its &lt;a href=&quot;%1&quot; %2&gt;terms of use&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>howtouseremovebg</name>
    <message>
        <source>#HowToRemoveBGTitle</source>
        <translation>What is the background removal service?</translation>
    </message>
    <message>
        <source>#DoNotShowItAgain</source>
        <translation>Do not show this again</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ChooseFolder</name>
    <message>
        <source>#ChooseRemoveBGPath</source>
        <translation>Choose the folder for the background removal results</translation>
    </message>
</context>
<context>
    <name>CreateHologramRemoveBGMain</name>
    <message>
        <source>#CreateHologramNote</source>
        <translation>Holograms can also be made for you: ask us about turnkey production.</translation>
    </message>
</context>
<context>
    <name>CreateHologramRemoveBGReg</name>
    <message>
        <source>#CreateHologramNote</source>
        <translation>Holograms can also be made for you: ask us about turnkey production.</translation>
    </message>
</context>
<context>
    <name>EditHologramRemoveBGMain</name>
    <message>
        <source>#CreateHologramNote</source>
        <translation>Holograms can also be made for you: ask us about turnkey production.</translation>
    </message>
</context>
<context>
    <name>EditHologramRemoveBGReg</name>
    <message>
        <source>#CreateHologramNote</source>
        <translation>Holograms can also be made for you: ask us about turnkey production.</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#LoadSessionDataError</source>
        <translation>The session data could not be loaded.</translation>
    </message>
    <message>
        <source>#SaveSessionDataError</source>
        <translation>The session data could not be saved.</translation>
    </message>
    <message>
        <source>#PresetAppliedFor3DView</source>
        <translation>A preset is applied to 3D View sessions only.</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Can't read ir stream %s</source>
        <translation>Can't read ir stream %s</translation>
    </message>
    <message>
        <source>Can't read point cloud stream %s</source>
        <translation>Can't read point cloud stream %s</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#ExportPngsSucceeded</source>
        <translation>The frames were exported as PNG images.</translation>
    </message>
    <message>
        <source>#ExportPngsFailed</source>
        <translation>The frames could not be exported.</translation>
    </message>
    <message>
        <source>#ImportPngsSucceeded</source>
        <translation>The edited images were imported.</translation>
    </message>
    <message>
        <source>#ImportPngsFailed</source>
        <translation>The edited images could not be imported. %1</translation>
    </message>
    <message>
        <source>#ChooseZIPPath</source>
        <translation>Choose where to save the ZIP file</translation>
    </message>
    <message>
        <source>#ChooseZIP</source>
        <translation>Choose the ZIP file with the edited PNG images</translation>
    </message>
    <message>
        <source>#ChooseImagesPath</source>
        <translation>Choose the folder for the PNG images</translation>
    </message>
    <message>
        <source>#ARExtraImagesList</source>
        <translation>These files do not belong to the frame sequence and are not used:</translation>
    </message>
    <message>
        <source>#ARInvalidImages</source>
        <translation>The input holds no complete sequence of numbered PNG images.</translation>
    </message>
    <message>
        <source>#FailedToOpenArchive</source>
        <translation>The ZIP file cannot be opened.</translation>
    </message>
    <message>
        <source>#ARInvalidImagesSpecific</source>
        <translation>The frame %1 is missing.</translation>
    </message>
    <message>
        <source>#ImportFailedBaseError</source>
        <translation>The import failed.</translation>
    </message>
    <message>
        <source>#ARInvalidImage</source>
        <translation>The image %1 cannot be read.</translation>
    </message>
    <message>
        <source>#InvalidImageSize</source>
        <translation>The image %1 does not have the size of the exported frames.</translation>
    </message>
    <message>
        <source>#ARInvalidMaskBoundary</source>
        <translation>The image %1 is fully transparent.</translation>
    </message>
    <message>
        <source>#ARInvalidResultBoundary</source>
        <translation>All images are fully transparent.</translation>
    </message>
    <message>
        <source>#TryToFreeDiscSpace</source>
        <translation>Free some disk space and try again.</translation>
    </message>
    <message>
        <source>#UseSessionMasksInAR</source>
        <translation>This 3D View already holds edited masks. Use them for the hologram?</translation>
    </message>
    <message>
        <source>#FilesUploaded</source>
        <translation>Files uploaded</translation>
    </message>
    <message>
        <source>#NoFilesUploaded</source>
        <translation>No files uploaded</translation>
    </message>
    <message>
        <source>#CheckARData</source>
        <translation>Import the edited images and enter a width and height greater than zero.</translation>
    </message>
    <message>
        <source>#HologramCreated</source>
        <translation>The hologram has been created.</translation>
    </message>
    <message>
        <source>#ImportNewZIP</source>
        <translation>Import new ZIP</translation>
    </message>
    <message>
        <source>#ImportZipWithPngs</source>
        <translation>Import ZIP with PNG files</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#PleaseEnterInstaUsername</source>
        <translation>Please enter your Instagram user name</translation>
    </message>
    <message>
        <source>#PleaseEnterInstaPassword</source>
        <translation>Please enter your Instagram password</translation>
    </message>
    <message>
        <source>#PleaseEnterInstaTitle</source>
        <translation>Please enter the title of the post</translation>
    </message>
    <message>
        <source>#RemainingCharacters</source>
        <translation>%1 characters remaining</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#ApiKeyNotExist</source>
        <translation>The service does not know this API key. Check the key on your account's dashboard.</translation>
    </message>
    <message>
        <source>#NotEnoughCredits</source>
        <translation>The account has too few credits: every frame of the session takes one credit.</translation>
    </message>
    <message>
        <source>#CreditsWillBeCharged</source>
        <translation>%1 credits will be charged to the account. Continue?</translation>
    </message>
    <message>
        <source>#AreYouSureToReset</source>
        <translation>The stored API key will be removed. Are you sure?</translation>
    </message>
    <message>
        <source>#RemovingBGError</source>
        <translation>Removing the background failed: %1
Frames done: %2 of %3.</translation>
    </message>
    <message>
        <source>#CancelRemoveBGProcess</source>
        <translation>Stop removing the background? The frames already done are not imported.</translation>
    </message>
    <message>
        <source>#BackRemovedFromImages</source>
        <translation>The background was removed from the images.</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#SKUAlreadyInBatchList</source>
        <translation>The SKU "%1" occurs more than once in the batch list.</translation>
    </message>
    <message>
        <source>#SKUAlreadyInUse</source>
        <translation>The SKU "%1" is already used by a model in your account.</translation>
    </message>
    <message>
        <source>#SKUCheckFinished</source>
        <translation>The SKU check has finished.</translation>
    </message>
    <message>
        <source>#SKUCheckCanceled</source>
        <translation>The SKU check was canceled.</translation>
    </message>
    <message>
        <source>#UploadingNotSupported</source>
        <translation>This session kind cannot be uploaded.</translation>
    </message>
    <message>
        <source>#CantCreatePreview</source>
        <translation>The model's preview could not be made.</translation>
    </message>
    <message>
        <source>#CantCreateBinBuf</source>
        <translation>The model could not be packed for upload.</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>The SKU "%1" already exists</source>
        <translation>The SKU "%1" already exists</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#UseSourceAlphaMasksForAR</source>
        <translation>This session holds its own alpha masks. Use them for the hologram?</translation>
    </message>
    <message>
        <source>#ARFactoryRequestMailTheme</source>
        <translation>Turnkey hologram production</translation>
    </message>
    <message>
        <source>#OrderTurnkeyProduction</source>
        <translation>We can make the hologram for you.</translation>
    </message>
    <message>
        <source>#SendYourRequest</source>
        <translation>Send your request to %1</translation>
    </message>
    <message>
        <source>#NoFullBodyCalibration</source>
        <translation>The full-body calibration is missing. Calibrate the lower, middle and upper cameras first.</translation>
    </message>
    <message>
        <source>multifusion:cant_start_record</source>
        <translation>The recording cannot start: the stations are busy or none is connected.</translation>
    </message>
    <message>
        <source>Calibration Done. Error: %1</source>
        <translation>Calibration Done. Error: %1</translation>
    </message>
    <message>
        <source>Calibration Failed</source>
        <translation>Calibration Failed</translation>
    </message>
    <message>
        <source>Calibration Done</source>
        <translation>Calibration Done</translation>
    </message>
</context>
<context>
    <name>CreateHologramStep1ExportWay</name>
    <message>
        <source>#ARFactoryExportPNGNote</source>
        <translation>Export the frames as PNG files and make their background transparent in your image editor.</translation>
    </message>
    <message>
        <source>#ARFactoryUseRemoveBGNote</source>
        <translation>Let the background removal service cut the object out of every frame.</translation>
    </message>
    <message>
        <source>#HowToEditPNG</source>
        <translation>How to edit PNG files</translation>
    </message>
    <message>
        <source>#CreateHologramNote</source>
        <translation>The hologram is made from the frames of this 3D View.</translation>
    </message>
</context>
<context>
    <name>createhologramstep1export</name>
    <message>
        <source>#ExportPngsFrom3DView</source>
        <translation>Export PNG files from the 3D View</translation>
    </message>
    <message>
        <source>#ExportNote</source>
        <translation>The frames are saved as PNG files in one ZIP archive. Make their background transparent and import the ZIP on the next step.</translation>
    </message>
    <message>
        <source>#CreateHologramNote</source>
        <translation>The hologram is made from the frames of this 3D View.</translation>
    </message>
</context>
<context>
    <name>ARFactoryDebug</name>
    <message>
        <source>AR Factory Debug Dialog</source>
        <translation>AR Factory Debug Dialog</translation>
    </message>
    <message>
        <source>AR Attributes</source>
        <translation>AR Attributes</translation>
    </message>
    <message>
        <source>Width (in meters)</source>
        <translation>Width (in meters)</translation>
    </message>
    <message>
        <source>Height (in meters)</source>
        <translation>Height (in meters)</translation>
    </message>
    <message>
        <source>Depth (in meters)</source>
        <translation>Depth (in meters)</translation>
    </message>
    <message>
        <source>Scaling (in percent)</source>
        <translation>Scaling (in percent)</translation>
    </message>
    <message>
        <source>Placeable</source>
        <translation>Placeable</translation>
    </message>
    <message>
        <source>Use Session Masks in AR</source>
        <translation>Use Session Masks in AR</translation>
    </message>
    <message>
        <source>Assign AR Attributes To Session</source>
        <translation>Assign AR Attributes To Session</translation>
    </message>
    <message>
        <source>Restore AR Attributes From Session</source>
        <translation>Restore AR Attributes From Session</translation>
    </message>
    <message>
        <source>Remove AR Attributes From Session</source>
        <translation>Remove AR Attributes From Session</translation>
    </message>
    <message>
        <source>Session Masks</source>
        <translation>Session Masks</translation>
    </message>
    <message>
        <source>Remove Masks From Session</source>
        <translation>Remove Masks From Session</translation>
    </message>
    <message>
        <source>Import Masks</source>
        <translation>Import Masks</translation>
    </message>
    <message>
        <source>Import PNG files with transparency (alpha channel)</source>
        <translation>Import PNG files with transparency (alpha channel)</translation>
    </message>
    <message>
        <source>Import From Zip</source>
        <translation>Import From Zip</translation>
    </message>
    <message>
        <source>Assign Masks To Session</source>
        <translation>Assign Masks To Session</translation>
    </message>
    <message>
        <source>Export Masks</source>
        <translation>Export Masks</translation>
    </message>
    <message>
        <source>Export PNG 4-channel files</source>
        <translation>Export PNG 4-channel files</translation>
    </message>
    <message>
        <source>Remove BG</source>
        <translation>Remove BG</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>API key</translation>
    </message>
    <message>
        <source>Fetch Account Info</source>
        <translation>Fetch Account Info</translation>
    </message>
    <message>
        <source>Try Removal API</source>
        <translation>Try Removal API</translation>
    </message>
</context>
<context>
    <name>RemoveBGDebugDialog</name>
    <message>
        <source>RemoveBGDebugDialog</source>
        <translation>RemoveBGDebugDialog</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>API Key</translation>
    </message>
    <message>
        <source>Account info</source>
        <translation>Account info</translation>
    </message>
    <message>
        <source>Choose file to remove background:</source>
        <translation>Choose file to remove background:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Make car windows semitransparent</source>
        <translation>Make car windows semitransparent</translation>
    </message>
    <message>
        <source>Output resolution:</source>
        <translation>Output resolution:</translation>
    </message>
    <message>
        <source>preview (up to 0.25 megapixels, no credits charged)</source>
        <translation>preview (up to 0.25 megapixels, no credits charged)</translation>
    </message>
    <message>
        <source>full (up to 10 or 25 megapixels, 1 credit per image )</source>
        <translation>full (up to 10 or 25 megapixels, 1 credit per image )</translation>
    </message>
    <message>
        <source>auto (full if the balance is sufficient, possible charges)</source>
        <translation>auto (full if the balance is sufficient, possible charges)</translation>
    </message>
    <message>
        <source>Output format:</source>
        <translation>Output format:</translation>
    </message>
    <message>
        <source>Foreground type:</source>
        <translation>Foreground type:</translation>
    </message>
    <message>
        <source>Remove Background</source>
        <translation>Remove Background</translation>
    </message>
</context>
<context>
    <name>createhologramstep2</name>
    <message>
        <source>#ImportZipToCreateHologram</source>
        <translation>Import the ZIP to create the hologram</translation>
    </message>
    <message>
        <source>#AllPngsMustBeExported</source>
        <translation>Import the same PNG files that were exported, each with its own name.</translation>
    </message>
    <message>
        <source>#CreateHologramNote</source>
        <translation>The hologram is made from the frames of this 3D View.</translation>
    </message>
</context>
<context>
    <name>EditHologram</name>
    <message>
        <source>#HowToEditPNG</source>
        <translation>How to edit PNG</translation>
    </message>
    <message>
        <source>#AllPngsMustBeExported</source>
        <translation>Import the same PNG files that were exported, each with its own name.</translation>
    </message>
    <message>
        <source>#HologramIsAlreadyCreated</source>
        <translation>This 3D View already has a hologram. Change its attributes or its frames and apply.</translation>
    </message>
</context>
<context>
    <name>MultiScan</name>
    <message>
        <source>Ombrantix</source>
        <translation>Ombrantix</translation>
    </message>
    <message>
        <source>ICON</source>
        <translation>ICON</translation>
    </message>
</context>
</TS>
